#include "cli/cli_options.h"

#include <gtest/gtest.h>

namespace plindo {
namespace {

TEST(CliOptionsTest, ReadsEveryOption) {
  ParsedOptions parsed =
      ParseCliOptions({"--update", "--main", "Start", "--int=ISR", "--int-low", "Low", "--int-high",
                       "HIGH", "--include-dir", "/Inc", "--verbose", "main.asm"});
  ASSERT_EQ(parsed.error, "");
  const CliOptions& options = parsed.options;
  EXPECT_TRUE(options.update);
  EXPECT_TRUE(options.verbose);
  EXPECT_EQ(options.settings.sMainLabel, "start");
  EXPECT_EQ(options.settings.sIntLabel, "isr");
  EXPECT_EQ(options.settings.sIntLowLabel, "low");
  EXPECT_EQ(options.settings.sIntHighLabel, "high");
  EXPECT_EQ(options.include_dir, "/Inc");
  EXPECT_EQ(options.file, "main.asm");
}

TEST(CliOptionsTest, DefaultsAreTheDesktopDefaults) {
  ParsedOptions parsed = ParseCliOptions({"main.asm"});
  EXPECT_EQ(parsed.options.settings.sMainLabel, "mainline");
  EXPECT_EQ(parsed.options.settings.sIntLabel, "intservice");
  EXPECT_EQ(parsed.options.settings.sIntLowLabel, "lopriisr");
  EXPECT_EQ(parsed.options.settings.sIntHighLabel, "hipriisr");
  EXPECT_FALSE(parsed.options.include_dir.has_value());
  EXPECT_FALSE(parsed.options.update);
}

TEST(CliOptionsTest, ReadsTheDialectAndPsectPlacements) {
  ParsedOptions parsed = ParseCliOptions(
      {"--dialect", "pic-as", "--psect", "resetVec=0h", "--psect=boot=0x200", "main.S"});
  ASSERT_EQ(parsed.error, "");
  EXPECT_EQ(parsed.options.settings.dialect, "pic-as");
  EXPECT_EQ(parsed.options.settings.psects,
            (std::vector<std::string>{"resetVec=0h", "boot=0x200"}));
}

TEST(CliOptionsTest, ReadsTheUsersStatements) {
  ParsedOptions parsed = ParseCliOptions(
      {"--assume", "uart_put=2", "--no-return=fatal", "--assume=lib=0", "main.asm"});
  ASSERT_EQ(parsed.error, "");
  EXPECT_EQ(parsed.options.settings.assumed_depths,
            (std::vector<std::string>{"uart_put=2", "lib=0"}));
  EXPECT_EQ(parsed.options.settings.no_return, (std::vector<std::string>{"fatal"}));
}

TEST(CliOptionsTest, UsageErrors) {
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{},
                                             {"--main"},
                                             {"--bogus", "a.asm"},
                                             {"--update=yes", "a.asm"},
                                             {"--project"},
                                             {"--dialect", "gpasm", "a.asm"},
                                             {"--psect", "code", "a.asm"},
                                             {"--psect"},
                                             {"--assume", "uart_put", "a.asm"},
                                             {"--assume", "x=deep", "a.asm"},
                                             {"--no-return", "a b", "a.asm"},
                                             {"--no-return"}}) {
    EXPECT_NE(ParseCliOptions(args).error, "") << args.size();
  }
}

TEST(CliOptionsTest, TheFilesAfterFileAreModulesInTheirOrder) {
  ParsedOptions parsed = ParseCliOptions({"main.asm", "uart.asm", "--flow", "isr.asm", "--", "-x"});
  ASSERT_EQ(parsed.error, "");
  EXPECT_EQ(parsed.options.file, "main.asm");
  EXPECT_EQ(parsed.options.settings.modules,
            (std::vector<std::string>{"uart.asm", "isr.asm", "-x"}));
}

TEST(CliOptionsTest, AProjectNeedsNoFile) {
  ParsedOptions parsed = ParseCliOptions({"--project", "blinky.X"});
  ASSERT_EQ(parsed.error, "");
  EXPECT_EQ(parsed.options.project, "blinky.X");
  EXPECT_EQ(parsed.options.file, "");
  parsed = ParseCliOptions({"--project=blinky.X", "main.asm", "extra.asm"});
  ASSERT_EQ(parsed.error, "");
  EXPECT_EQ(parsed.options.file, "main.asm");
  EXPECT_EQ(parsed.options.settings.modules, std::vector<std::string>{"extra.asm"});
}

TEST(CliOptionsTest, HelpAndVersionNeedNoFile) {
  EXPECT_EQ(ParseCliOptions({"--help"}).error, "");
  EXPECT_EQ(ParseCliOptions({"--version"}).error, "");
  EXPECT_EQ(ParseCliOptions({"--", "-odd.asm"}).options.file, "-odd.asm");
}

}  // namespace
}  // namespace plindo
