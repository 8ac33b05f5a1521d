// Whole programs through the real program: modules after FILE, and MPLAB X project folders.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "tests/support/cli_runner.h"
#include "tests/support/mplab_project_file.h"
#include "tests/support/temp_folder.h"
#include "tests/support/text_lines.h"

namespace plindo {
namespace {

using Json = nlohmann::json;

// The first line is the "program hierarchy" marker that an update keeps, and the analysed block
// goes in after it; delay is declared extern here and defined in kDelay, while wait is this
// module's own label.
const std::string kMain =
    "; program hierarchy\n"
    " extern delay\n"
    "mainline call wait\n"
    " call delay\n"
    " bra mainline\n"
    "wait return\n";
// Delay's call depends on FAST: the files-only test expects slow under delay, and the project
// tests expect wait, so the project's settings decide which branch is read.
const std::string kDelay =
    " global delay\n"
    "delay\n"
    " ifdef FAST\n"
    " call wait\n"
    " else\n"
    " call slow\n"
    " endif\n"
    " return\n"
    "wait return\n"
    "slow return\n";

// Tree expected once the project file is read: two more spaces per call level, and wait appears
// under both mainline and delay.
const std::string kFlowTree = "; mainline\n;   wait\n;   delay\n;     wait\n";

// Each test starts with both modules in blinky.X and no project file; tests that need one write
// nbproject/configurations.xml themselves, and AMissingProjectFileExitsWith3NamingIt relies on its
// absence.
class ProjectTest : public testing::Test {
 protected:
  ProjectTest() {
    folder.Write("blinky.X/main.asm", kMain);
    folder.Write("blinky.X/delay.asm", kDelay);
  }

  // Options come first and --project last, so sources come from the project folder rather than
  // from a FILE argument.
  CliRun Run(const std::string& arguments) {
    return RunCliBinary(arguments + " --project " + (folder / "blinky.X"));
  }

  TempFolder folder;
};

// The first path is FILE and the second is a module that is only read; after the update the folder
// holds just the two sources and the backup main.000.
TEST_F(ProjectTest, ModulesAfterFileAreReadAndOnlyFileIsUpdated) {
  CliRun run = RunCliBinary("--flow --update " + (folder / "blinky.X/main.asm") + " " +
                            (folder / "blinky.X/delay.asm"));
  EXPECT_EQ(run.exit_code, 0) << run.err;
  // Stack depth 2 traces mainline -> delay -> slow; the marker line stays first, ";" lines frame
  // the block, and kMain resumes after its first line.
  EXPECT_EQ(folder.Read("blinky.X/main.asm"),
            "; program hierarchy\n;\n; mainline\n;   wait\n;   delay\n;     slow\n"
            "; Stack: mainline 2; worst case 2 of 31 (no processor named, PIC18 assumed)\n;\n" +
                kMain.substr(kMain.find('\n') + 1));
  EXPECT_EQ(folder.Read("blinky.X/delay.asm"), kDelay);
  EXPECT_EQ(folder.Names(), (std::vector<std::string>{"blinky.X", "blinky.X/delay.asm",
                                                      "blinky.X/main.000", "blinky.X/main.asm"}));
}

// The project names PIC18F452, which gives the limit 31 in both text and JSON; "file" is the
// source holding the marker, and the classic run is only checked for delay one level down.
TEST_F(ProjectTest, AMinimalProjectGivesTheHierarchyAndTheProcessor) {
  folder.Write("blinky.X/nbproject/configurations.xml", kProjectFile);
  CliRun tree = Run("--flow");
  EXPECT_EQ(tree.exit_code, 0) << tree.err;
  EXPECT_EQ(tree.out,
            WithTextLineEnds(kFlowTree + "; Stack: mainline 2; worst case 2 of 31 (PIC18F452)\n"));
  EXPECT_EQ(tree.err, "");
  CliRun json = Run("--flow --format json");
  ASSERT_EQ(json.exit_code, 0) << json.err;
  const Json parsed = Json::parse(json.out);
  EXPECT_EQ(parsed["processor"], "PIC18F452");
  EXPECT_EQ(parsed["stack_limit"], 31);
  EXPECT_EQ(parsed["file"], folder / "blinky.X/main.asm");
  CliRun classic = Run("");
  EXPECT_EQ(classic.exit_code, 0) << classic.err;
  EXPECT_NE(classic.out.find(WithTextLineEnds(";   delay\n")), std::string::npos) << classic.out;
}

// An update prints nothing on stdout and rewrites only main.asm, the source with the marker;
// rfind(..., 0) == 0 tests that the text starts with the block.
TEST_F(ProjectTest, UpdateWritesTheSourceThatHoldsTheMarker) {
  folder.Write("blinky.X/nbproject/configurations.xml", kProjectFile);
  CliRun run = Run("--flow --update");
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(folder.Read("blinky.X/main.asm").rfind("; program hierarchy\n;\n" + kFlowTree, 0), 0u)
      << folder.Read("blinky.X/main.asm");
  EXPECT_EQ(folder.Read("blinky.X/delay.asm"), kDelay);
  EXPECT_TRUE(folder.Has("blinky.X/main.000"));
}

// Two breakages, a mismatched closing tag and 50000 unclosed nested elements after <confs>; each
// must exit 3 with empty stdout and stderr starting "path:line: ", the line numbers following
// kProjectFile's text.
TEST_F(ProjectTest, AMalformedProjectFileExitsWith3NamingFileAndLine) {
  struct Row {
    std::string replaced, by;
    int line;
  };
  std::string nested;
  for (int i = 0; i < 50000; ++i) nested += "<x>\n";
  for (const Row& row :
       {Row{"</toolsSet>", "</tools>", 14}, Row{"  <confs>\n", "  <confs>\n" + nested, 264}}) {
    std::string broken = kProjectFile;
    broken.replace(broken.find(row.replaced), row.replaced.size(), row.by);
    folder.Write("blinky.X/nbproject/configurations.xml", broken);
    CliRun run = Run("--flow");
    EXPECT_EQ(run.exit_code, 3);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err.rfind((folder / "blinky.X/nbproject/configurations.xml") + ":" +
                                std::to_string(row.line) + ": ",
                            0),
              0u)
        << run.err;
  }
}

// 9 and 8 are the lengths of "delay.asm" and "main.asm", so the first occurrence of each is
// swapped for a relative path climbing out of blinky.X and an absolute path outside it; exit 3
// must leave both targets unchanged with no backup.
TEST_F(ProjectTest, AnUpdateNeverWritesASourceOutsideTheProjectFolder) {
  std::string project = kProjectFile;
  project.replace(project.find("delay.asm"), 9, "../elsewhere/other.asm");
  project.replace(project.find("main.asm"), 8, folder / "abs.asm");
  folder.Write("blinky.X/nbproject/configurations.xml", project);
  folder.Write("elsewhere/other.asm", kMain);
  folder.Write("abs.asm", kMain);
  CliRun run = Run("--update");
  EXPECT_EQ(run.exit_code, 3);
  EXPECT_NE(run.err.find("other.asm lies outside the project's folder"), std::string::npos)
      << run.err;
  EXPECT_EQ(folder.Read("elsewhere/other.asm"), kMain);
  EXPECT_EQ(folder.Read("abs.asm"), kMain);
  EXPECT_FALSE(folder.Has("elsewhere/other.000"));
  EXPECT_FALSE(folder.Has("abs.000"));
}

// Without configurations.xml the run exits 3 and names the missing path, and the source is left
// unchanged.
TEST_F(ProjectTest, AMissingProjectFileExitsWith3NamingIt) {
  CliRun run = Run("--flow");
  EXPECT_EQ(run.exit_code, 3);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err.rfind((folder / "blinky.X/nbproject/configurations.xml") + ": no such file", 0),
            0u)
      << run.err;
  EXPECT_EQ(folder.Read("blinky.X/main.asm"), kMain);
}

}  // namespace
}  // namespace plindo
