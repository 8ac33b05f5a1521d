#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include <cstdlib>
#include <filesystem>

#include "plindo/version.h"
#include "tests/support/cli_runner.h"
#include "tests/support/road.h"
#include "tests/support/temp_folder.h"

namespace plindo {
namespace {

TEST(CliEndToEndTest, VersionAndHelp) {
  CliRun version = RunCliBinary("--version");
  EXPECT_EQ(version.exit_code, 0);
  EXPECT_EQ(version.out, std::string("plindo-cli ") + kVersionText + "\n");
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

TEST(CliEndToEndTest, BinaryBytesAreReadAsTextAndLeftAlone) {
  TempFolder folder;
  std::string bytes;
  for (int round = 0; round < 64; ++round) {
    for (int b = 0; b < 256; ++b) bytes.push_back(static_cast<char>(b ^ round));
  }
  folder.Write("main.asm", bytes + "\n return\nmainline call x\n");
  CliRun run = RunCliBinary(folder / "main.asm");
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.out, "; mainline\n;   x\n");
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"main.asm"});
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

TEST(CliEndToEndTest, VerboseSaysWhereTheHierarchyWent) {
  TempFolder folder;
  folder.Write("main.asm", "; program hierarchy\nmainline return\n");
  CliRun printed = RunCliBinary("--verbose " + (folder / "main.asm"));
  EXPECT_EQ(printed.out, "; mainline\n");
  EXPECT_TRUE(printed.err.ends_with("  main.asm: Program Hierarchy Written to Standard Output!\n"))
      << printed.err;
  CliRun updated = RunCliBinary("--verbose --update " + (folder / "main.asm"));
  EXPECT_EQ(updated.out, "");
  EXPECT_TRUE(
      updated.err.ends_with("  main.asm: Program Hierarchy Updated in File!\n"
                            "main.asm updated; the previous content is main.000\n"))
      << updated.err;
}

class RoadEndToEndTest : public testing::Test {
 protected:
  RoadEndToEndTest() { standard.Write("p18f452.inc", "; processor header\n"); }

  CliRun Run(const std::string& options) {
    return RunCliBinary(options + " --include-dir " + standard.Path() + " " +
                        (folder / "main.asm"));
  }

  TempFolder folder;
  TempFolder standard;
};

TEST_F(RoadEndToEndTest, UpdateRewritesACrLfFileAfterABackup) {
  folder.Write("main.asm", RoadSource("\r\n"));
  CliRun run = Run("--update");
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(folder.Read("main.asm"), RoadUpdated("\r\n"));
  EXPECT_EQ(folder.Read("main.000"), RoadSource("\r\n"));
}

TEST_F(RoadEndToEndTest, UpdateKeepsLfLineEnds) {
  folder.Write("main.asm", RoadSource("\n"));
  CliRun run = Run("--update");
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(folder.Read("main.asm"), RoadUpdated("\n"));
  EXPECT_EQ(folder.Read("main.000"), RoadSource("\n"));
}

TEST_F(RoadEndToEndTest, WithoutUpdateTheHierarchyGoesToStandardOutput) {
  for (const std::string eol : {"\r\n", "\n"}) {
    folder.Write("main.asm", RoadSource(eol));
    CliRun run = Run("");
    EXPECT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(run.out, RoadHierarchy("\n"));
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"main.asm"});
  }
}

TEST_F(RoadEndToEndTest, AnIncludeInTheFirstColumnGivesTheSameHierarchy) {
  folder.Write("main.asm", RoadSource("\r\n", ""));
  CliRun run = Run("");
  EXPECT_EQ(run.out, RoadHierarchy("\n"));
}

TEST_F(RoadEndToEndTest, UpdatingTwiceGivesTheSameContentAndOneMoreBackup) {
  folder.Write("main.asm", RoadSource("\r\n"));
  Run("--update");
  Run("--update");
  EXPECT_EQ(folder.Read("main.asm"), RoadUpdated("\r\n"));
  EXPECT_EQ(folder.Read("main.001"), RoadUpdated("\r\n"));
  EXPECT_EQ(folder.Names(), (std::vector<std::string>{"main.000", "main.001", "main.asm"}));
}

TEST_F(RoadEndToEndTest, UpdateWithoutAMarkerPrintsInstead) {
  folder.Write("main.asm", "mainline call x\n bra mainline\n");
  CliRun run = Run("--update");
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.out, "; mainline\n;   x\n");
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"main.asm"});
}

TEST_F(RoadEndToEndTest, SpecialLabelOptionsAreLowerCased) {
  folder.Write("main.asm", "Start call x\n return\nIsr call y\n retfie\n");
  CliRun run = Run("--main START --int-high isr");
  EXPECT_EQ(run.out, "; Start\n;   x\n; Isr\n;   y\n");
}

const char kExampleHierarchy[] =
    "; mainline\n;   init\n;     init_timer\n;     init_uart\n;   poll_button\n"
    ";     delay_ms\n;       delay_1ms\n;   delay_long\n;     delay_ms\n;       delay_1ms\n"
    ";   delay_ms\n;     delay_1ms\n; lopriisr\n;   echo_byte\n; hipriisr\n;   reload_timer\n";

TEST(ExampleTest, ShowsTheHierarchyWithBothInterruptTrees) {
  if (!std::filesystem::exists("/usr/share/gputils/header/p18f452.inc")) {
    GTEST_SKIP() << "gputils' processor headers are not installed";
  }
  CliRun run = RunCliBinary(std::string(PLINDO_EXAMPLES_DIR) + "/blinky/main.asm");
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.out, kExampleHierarchy);
}

TEST(ExampleTest, AssemblesWithGpasm) {
  if (std::system("command -v gpasm >/dev/null 2>&1") != 0) {
    GTEST_SKIP() << "gpasm is not installed; the example was not assembled";
  }
  TempFolder folder;
  for (const char* name : {"main.asm", "macros.inc"}) {
    folder.Write(name, ReadBytes(std::string(PLINDO_EXAMPLES_DIR) + "/blinky/" + name));
  }
  std::string command = "cd " + folder.Path() + " && gpasm -q main.asm >gpasm.log 2>&1";
  EXPECT_EQ(std::system(command.c_str()), 0) << folder.Read("gpasm.log");
  EXPECT_TRUE(folder.Has("main.hex"));
}

// A link given as FILE is followed: the file it names gets the block and the backup beside
// itself, and the link stays a link.
TEST(CliEndToEndTest, UpdateThroughASymbolicLinkRewritesTheFileItNames) {
  namespace fs = std::filesystem;
  for (bool relative : {true, false}) {
    TempFolder folder;
    const std::string real = folder.Write("src/main.asm", "; program hierarchy\nmainline return\n");
    fs::create_directory(folder / "work");
    fs::create_symlink(relative ? fs::path("../src/main.asm") : fs::path(real),
                       folder / "work/main.asm");
    CliRun run = RunCliBinary("--update " + (folder / "work/main.asm"));
    EXPECT_EQ(run.exit_code, 0) << run.err;
    EXPECT_TRUE(fs::is_symlink(folder / "work/main.asm"));
    EXPECT_EQ(folder.Read("src/main.asm"),
              "; program hierarchy\n;\n; mainline\n;\nmainline return\n");
    EXPECT_EQ(folder.Read("src/main.000"), "; program hierarchy\nmainline return\n");
    EXPECT_EQ(fs::read_symlink(folder / "work/main.asm"),
              relative ? fs::path("../src/main.asm") : fs::path(real));
    EXPECT_FALSE(fs::exists(folder / "work/main.000"));
  }
}

// Anything but a regular file is refused at once, never waited for or read for ever.
TEST(CliEndToEndTest, APipeOrADeviceAsFileEndsTheRunAtOnce) {
  TempFolder folder;
  ASSERT_EQ(mkfifo((folder / "pipe.asm").c_str(), 0600), 0);
  for (const std::string& file : {folder / "pipe.asm", std::string("/dev/zero")}) {
    CliRun run = RunCliBinary(file);
    EXPECT_EQ(run.exit_code, 3) << file;
    EXPECT_NE(run.err.find("not a regular file"), std::string::npos) << run.err;
  }
}

TEST(CliEndToEndTest, AnIncludeThatIsAPipeIsSkippedWithAWarning) {
  TempFolder folder;
  ASSERT_EQ(mkfifo((folder / "pipe.inc").c_str(), 0600), 0);
  folder.Write("main.asm", "\tinclude pipe.inc\nmainline return\n");
  CliRun run = RunCliBinary(folder / "main.asm");
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.out, "; mainline\n");
  EXPECT_EQ(run.err, (folder / "main.asm") +
                         ":1: warning: include pipe.inc is not a regular file; skipped\n");
}

}  // namespace
}  // namespace plindo
