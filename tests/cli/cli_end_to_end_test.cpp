#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string_view>

#include "engine/common/line_ends.h"
#include "engine/common/text.h"
#include "platform/utf8_path.h"
#include "plindo/version.h"
#include "tests/support/cli_runner.h"
#include "tests/support/road.h"
#include "tests/support/special_files.h"
#include "tests/support/temp_folder.h"
#include "tests/support/text_lines.h"

namespace plindo {
namespace {

std::string Utf8(std::u8string_view text) { return std::string(text.begin(), text.end()); }

/// A path of the build machine written with the separator of the platform under test.
std::string Native(std::string path) {
  for (char& c : path) {
    if (c == '/') c = kPathSeparator;
  }
  return path;
}

TEST(CliEndToEndTest, VersionAndHelp) {
  CliRun version = RunCliBinary("--version");
  EXPECT_EQ(version.exit_code, 0);
  EXPECT_EQ(version.out, WithTextLineEnds(std::string("plindo-cli ") + kVersionText + "\n"));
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
  EXPECT_EQ(run.err, WithTextLineEnds("main.asm: Terminated, Main not found!\n"
                                      "No label \"mainline\" was found; choose the main label "
                                      "with --main NAME.\n"));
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
  EXPECT_EQ(run.err,
            WithTextLineEnds("main.asm: " + (folder / "main.asm") + ":3: Incorrect Macro\n"));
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
  EXPECT_EQ(run.out, WithTextLineEnds("; mainline\n;   x\n"));
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"main.asm"});
}

TEST(CliEndToEndTest, VerboseShowsEveryStatusText) {
  TempFolder folder;
  folder.Write("main.asm", "start return\n");
  CliRun run = RunCliBinary("--verbose " + (folder / "main.asm"));
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.err.rfind(WithTextLineEnds("  main.asm: Processing...\n"), 0), 0u) << run.err;
  EXPECT_NE(run.err.find(WithTextLineEnds("  main.asm: Getting Macro Names... (main.asm)\n")),
            std::string::npos);
  EXPECT_NE(run.err.find(WithTextLineEnds("  main.asm: Terminated, Main not found!\n")),
            std::string::npos);
}

TEST(CliEndToEndTest, VerboseSaysWhereTheHierarchyWent) {
  TempFolder folder;
  folder.Write("main.asm", "; program hierarchy\nmainline return\n");
  CliRun printed = RunCliBinary("--verbose " + (folder / "main.asm"));
  EXPECT_EQ(printed.out, WithTextLineEnds("; mainline\n"));
  EXPECT_TRUE(printed.err.ends_with(
      WithTextLineEnds("  main.asm: Program Hierarchy Written to Standard Output!\n")))
      << printed.err;
  CliRun updated = RunCliBinary("--verbose --update " + (folder / "main.asm"));
  EXPECT_EQ(updated.out, "");
  EXPECT_TRUE(updated.err.ends_with(
      WithTextLineEnds("  main.asm: Program Hierarchy Updated in File!\n"
                       "main.asm updated; the previous content is main.000\n")))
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
    EXPECT_EQ(run.out, RoadHierarchy(std::string(kTextLineEnd)));
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"main.asm"});
    EXPECT_EQ(folder.Read("main.asm"), RoadSource(eol));
  }
}

TEST_F(RoadEndToEndTest, AnIncludeInTheFirstColumnGivesTheSameHierarchy) {
  folder.Write("main.asm", RoadSource("\r\n", ""));
  CliRun run = Run("");
  EXPECT_EQ(run.out, RoadHierarchy(std::string(kTextLineEnd)));
}

// A block that is up to date is left alone: a pre-commit hook makes no pile of backups.
TEST_F(RoadEndToEndTest, UpdatingTwiceLeavesExactlyOneBackup) {
  folder.Write("main.asm", RoadSource("\r\n"));
  EXPECT_EQ(Run("--update").err, "");
  CliRun second = Run("--update");
  EXPECT_EQ(second.exit_code, 0);
  EXPECT_EQ(second.err, WithTextLineEnds("main.asm: the program hierarchy is up to date\n"));
  EXPECT_EQ(folder.Read("main.asm"), RoadUpdated("\r\n"));
  EXPECT_EQ(folder.Names(), (std::vector<std::string>{"main.000", "main.asm"}));
}

TEST_F(RoadEndToEndTest, UpdateWithoutAMarkerPrintsInstead) {
  folder.Write("main.asm", "mainline call x\n bra mainline\n");
  CliRun run = Run("--update");
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.out, WithTextLineEnds("; mainline\n;   x\n"));
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"main.asm"});
}

TEST_F(RoadEndToEndTest, SpecialLabelOptionsAreLowerCased) {
  folder.Write("main.asm", "Start call x\n return\nIsr call y\n retfie\n");
  CliRun run = Run("--main START --int-high isr");
  EXPECT_EQ(run.out, WithTextLineEnds("; Start\n;   x\n; Isr\n;   y\n"));
}

const char kExampleHierarchy[] =
    "; mainline\n;   init\n;     init_timer\n;     init_uart\n;   poll_button\n"
    ";     delay_ms\n;       delay_1ms\n;   delay_long\n;     delay_ms\n;       delay_1ms\n"
    ";   delay_ms\n;     delay_1ms\n; lopriisr\n;   echo_byte\n; hipriisr\n;   reload_timer\n";

// In the file each tree is closed by a line of its own.
const char kExampleBlock[] =
    ";\n; mainline\n;   init\n;     init_timer\n;     init_uart\n;   poll_button\n"
    ";     delay_ms\n;       delay_1ms\n;   delay_long\n;     delay_ms\n;       delay_1ms\n"
    ";   delay_ms\n;     delay_1ms\n;\n; lopriisr\n;   echo_byte\n;\n; hipriisr\n;   "
    "reload_timer\n;\n";

/// The example copied to a temporary folder, so that no test can change the source tree.
class ExampleTest : public testing::Test {
 protected:
  void SetUp() override {
    if (!std::filesystem::exists(PathFromUtf8(Native(headers_ + "p18f452.inc")))) {
      GTEST_SKIP() << "gputils' processor headers are not installed";
    }
    for (const char* name : {"main.asm", "macros.inc"}) {
      folder.Write(name, ReadBytes(std::string(PLINDO_EXAMPLES_DIR) + "/blinky/" + name));
    }
  }

  CliRun Run(const std::string& options) {
    return RunCliBinary(options + " --include-dir " + Native(headers_) + " " +
                        (folder / "main.asm"));
  }

  TempFolder folder;

 private:
  const std::string headers_ = PLINDO_PROCESSOR_HEADERS "/";
};

TEST_F(ExampleTest, ShowsTheHierarchyWithBothInterruptTrees) {
  const std::string source = folder.Read("main.asm");
  CliRun run = Run("");
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.out, WithTextLineEnds(kExampleHierarchy));
  EXPECT_EQ(folder.Read("main.asm"), source);
  EXPECT_EQ(folder.Names(), (std::vector<std::string>{"macros.inc", "main.asm"}));
}

// The block goes after the marker line, in the file's own line ends, whatever the platform.
TEST_F(ExampleTest, UpdateWritesTheBlockAfterTheMarker) {
  const std::string source = folder.Read("main.asm");
  const std::size_t marker_end = source.find('\n') + 1;
  CliRun run = Run("--update");
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(folder.Read("main.asm"),
            source.substr(0, marker_end) + kExampleBlock + source.substr(marker_end));
  EXPECT_EQ(folder.Read("main.000"), source);
}

TEST(ExampleAssemblyTest, AssemblesWithGpasm) {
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
    std::error_code error;
    fs::create_symlink(relative ? fs::path("../src/main.asm") : fs::path(real),
                       folder / "work/main.asm", error);
    if (error) GTEST_SKIP() << "no symbolic link can be made here: " << error.message();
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
TEST(CliEndToEndTest, ADeviceAsFileEndsTheRunAtOnce) {
  CliRun run = RunCliBinary(DevicePath());
  EXPECT_EQ(run.exit_code, 3);
  EXPECT_NE(run.err.find("not a regular file"), std::string::npos) << run.err;
}

TEST(CliEndToEndTest, APipeAsFileEndsTheRunAtOnce) {
  TempFolder folder;
  if (!MakeNamedPipe(folder / "pipe.asm")) GTEST_SKIP() << "no named pipe can stand in a folder";
  CliRun run = RunCliBinary(folder / "pipe.asm");
  EXPECT_EQ(run.exit_code, 3);
  EXPECT_NE(run.err.find("not a regular file"), std::string::npos) << run.err;
}

TEST(CliEndToEndTest, AnIncludeThatIsAPipeIsSkippedWithAWarning) {
  TempFolder folder;
  if (!MakeNamedPipe(folder / "pipe.inc")) GTEST_SKIP() << "no named pipe can stand in a folder";
  folder.Write("main.asm", "\tinclude pipe.inc\nmainline return\n");
  CliRun run = RunCliBinary(folder / "main.asm");
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.out, WithTextLineEnds("; mainline\n"));
  EXPECT_EQ(run.err,
            (folder / "main.asm") +
                WithTextLineEnds(":1: warning: include pipe.inc is not a regular file; skipped\n"));
}

// Names outside the ANSI code page reach the program whole on Windows, as they do elsewhere:
// the folder, the include folder, an include file and the backup beside the file.
TEST(CliEndToEndTest, NonAnsiNamesGiveTheSameHierarchyAndUpdate) {
  TempFolder folder;
  TempFolder standard;
  standard.Write(Utf8(u8"заголовки/p18f452.inc"), "; processor header\n");
  const std::string rest = "\tinclude <p18f452.inc>\r\n\tinclude \"" + Utf8(u8"модуль.inc") +
                           "\"\r\nmainline\tcall\tinit\r\n\tbra\tmainline\r\n";
  const std::string source = "; Program Hierarchy\r\n" + rest;
  folder.Write(Utf8(u8"проект/main.asm"), source);
  folder.Write(Utf8(u8"проект/модуль.inc"), "init\tcall\tdelay\r\n\treturn\r\n");
  const std::string file = folder / Utf8(u8"проект/main.asm");
  const std::string options = "--include-dir " + (standard / Utf8(u8"заголовки")) + " ";

  CliRun printed = RunCliBinary(options + file);
  EXPECT_EQ(printed.exit_code, 0) << printed.err;
  EXPECT_EQ(printed.out, WithTextLineEnds("; mainline\n;   init\n;     delay\n"));
  EXPECT_EQ(printed.err, "");
  EXPECT_EQ(folder.Read(Utf8(u8"проект/main.asm")), source);

  CliRun updated = RunCliBinary("--update " + options + file);
  EXPECT_EQ(updated.exit_code, 0) << updated.err;
  EXPECT_EQ(updated.out, "");
  EXPECT_EQ(folder.Read(Utf8(u8"проект/main.asm")),
            "; Program Hierarchy\r\n;\r\n; mainline\r\n;   init\r\n;     delay\r\n;\r\n" + rest);
  EXPECT_EQ(folder.Read(Utf8(u8"проект/main.000")), source);
  EXPECT_EQ(folder.Names(),
            (std::vector<std::string>{Utf8(u8"проект"), Utf8(u8"проект/main.000"),
                                      Utf8(u8"проект/main.asm"), Utf8(u8"проект/модуль.inc")}));
}

}  // namespace
}  // namespace plindo
