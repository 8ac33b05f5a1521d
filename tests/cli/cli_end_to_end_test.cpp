#include <gtest/gtest.h>

#include "tests/support/cli_runner.h"
#include "tests/support/temp_folder.h"

namespace plindo {
namespace {

TEST(CliEndToEndTest, VersionAndHelp) {
  CliRun version = RunCliBinary("--version");
  EXPECT_EQ(version.exit_code, 0);
  EXPECT_EQ(version.out, "plindo-cli 2.1.14\n");
  CliRun help = RunCliBinary("--help");
  EXPECT_EQ(help.exit_code, 0);
  EXPECT_NE(help.out.find("Usage: plindo-cli"), std::string::npos);
}

TEST(CliEndToEndTest, UsageErrorExitsWith2) {
  CliRun run = RunCliBinary("--frobnicate");
  EXPECT_EQ(run.exit_code, 2);
  EXPECT_NE(run.err.find("unknown option --frobnicate"), std::string::npos);
  EXPECT_EQ(run.out, "");
}

TEST(CliEndToEndTest, MainNotFoundExitsWith1) {
  TempFolder folder;
  folder.Write("main.asm", "start return\n");
  CliRun run = RunCliBinary(folder / "main.asm");
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.err, "main.asm: Terminated, Main not found!\n");
  EXPECT_EQ(run.out, "");
}

TEST(CliEndToEndTest, AMissingFileExitsWith3NamingIt) {
  TempFolder folder;
  CliRun run = RunCliBinary(folder / "gone.asm");
  EXPECT_EQ(run.exit_code, 3);
  EXPECT_NE(run.err.find(folder / "gone.asm"), std::string::npos) << run.err;
}

TEST(CliEndToEndTest, IncorrectMacroExitsWith3NamingFileAndLine) {
  TempFolder folder;
  const std::string source = "; program hierarchy\na macro\nb macro\n endm\nmainline\n";
  folder.Write("main.asm", source);
  CliRun run = RunCliBinary("--update " + (folder / "main.asm"));
  EXPECT_EQ(run.exit_code, 3);
  EXPECT_EQ(run.err, "main.asm: " + (folder / "main.asm") + ":3: Incorrect Macro\n");
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"main.asm"});
  EXPECT_EQ(folder.Read("main.asm"), source);
}

TEST(CliEndToEndTest, VerboseShowsEveryStatusText) {
  TempFolder folder;
  folder.Write("main.asm", "start return\n");
  CliRun run = RunCliBinary("--verbose " + (folder / "main.asm"));
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.err.rfind("  main.asm: Processing...\n", 0), 0u) << run.err;
  EXPECT_NE(run.err.find("  main.asm: Getting Macro Names... (main.asm)\n"), std::string::npos);
  EXPECT_NE(run.err.find("  main.asm: Terminated, Main not found!\n"), std::string::npos);
}

}  // namespace
}  // namespace plindo
