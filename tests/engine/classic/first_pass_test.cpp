/*
 * Runs FirstPass on files in a fixture folder and checks its result: the file paths in the order
 * they are queued, whether the chosen file holds the marker, and the macro names, parameters and
 * calls, with the sources left untouched.
 */
#include "engine/classic/first_pass.h"

#include <gtest/gtest.h>

#include "engine/common/text.h"
#include "tests/support/analysis_fixture.h"

namespace plindo {
namespace {

// The marker in mixed case and the angle-bracket include, which is looked up in the standard
// include folder.
const char kRoadMain[] =
    "; PROGRAM Hierarchy\n"
    ";;;;;;;;;;;;;;;;;;;;\n"
    "\tinclude <p18f452.inc>\n"
    "mainline call init\n"
    "loop call task\n"
    "\tbra loop\n"
    "init return\n"
    "task rcall delay\n"
    "\treturn\n"
    "delay return\n";

class FirstPassTest : public testing::Test {
 protected:
  // The file name goes into the context before FirstPass, because the marker only counts in the
  // file with that name.
  void Run(const std::string& name = "main.asm") {
    fixture.ctx.file_name = name;
    result = FirstPass(fixture.ctx, fixture.folder / name);
  }
  std::vector<std::string> Files() const { return result.files.paths.Entries(); }

  AnalysisFixture fixture;
  FirstPassResult result;
};

TEST_F(FirstPassTest, QueuesTheProcessorHeaderFromTheStandardFolderAndSeesTheMarker) {
  TempFolder standard;
  standard.Write("p18f452.inc", "; processor header\n");
  // The folder ends with a separator so that the header name can be appended directly.
  fixture.settings.standard_include_folder = standard.Path() + kPathSeparator;
  fixture.folder.Write("main.asm", kRoadMain);
  Run();
  EXPECT_TRUE(result.files.marker_found);
  EXPECT_EQ(Files(),
            (std::vector<std::string>{fixture.folder / "main.asm", standard / "p18f452.inc"}));
  EXPECT_EQ(result.macros.names.Count(), 0);
  EXPECT_EQ(fixture.host.statuses.back(), "  main.asm: Getting Macro Names... (p18f452.inc)");
}

// Breadth-first order: main queues a and b and skips the second a; then a queues only c; INCLUDE
// and #Include with quotes are matched too.
TEST_F(FirstPassTest, ReadsIncludesBreadthFirstAndEachPathOnce) {
  fixture.folder.Write("main.asm", " include a.inc\n include b.inc\n include a.inc\n");
  // a.inc includes itself and b.inc, which includes a.inc again.
  fixture.folder.Write("a.inc", " include c.inc\n INCLUDE a.inc\n include b.inc\n");
  fixture.folder.Write("b.inc", " #Include \"a.inc\"\n");
  fixture.folder.Write("c.inc", "");
  Run();
  EXPECT_EQ(Files(),
            (std::vector<std::string>{fixture.folder / "main.asm", fixture.folder / "a.inc",
                                      fixture.folder / "b.inc", fixture.folder / "c.inc"}));
}

// A macro line with no label gives an empty name; parameters are split on commas with the spaces
// dropped, and each macro gets its own list of calls, empty here.
TEST_F(FirstPassTest, CollectsMacroNamesAndParameters) {
  fixture.folder.Write("main.asm",
                       "delayms macro count, target\n endm\nnoargs MACRO\n endm\n"
                       "  macro x\n endm\n");
  Run();
  const MacroTable& state = result.macros;
  EXPECT_EQ(state.names.Entries(), (std::vector<std::string>{"delayms", "noargs", ""}));
  ASSERT_EQ(state.MacroParams.Count(), 3);
  EXPECT_EQ(state.MacroParams.Item(0).Items(), (std::vector<std::string>{"count", "target"}));
  EXPECT_EQ(state.MacroParams.Item(1).Count(), 0);
  EXPECT_EQ(state.MacroCalls.Count(), 3);
  EXPECT_EQ(state.MacroCalls.Item(0).Count(), 0);
}

// Other.inc holds the marker but is not the chosen file, and sub/main.asm has the same bare name,
// so the marker is not found.
TEST_F(FirstPassTest, OnlyTheChosenFileItselfMayHoldTheMarker) {
  // An include may share the chosen file's bare name; its marker is not the chosen file's.
  fixture.folder.Write("main.asm", " include other.inc\n include sub/main.asm\n");
  fixture.folder.Write("other.inc", "; Program Hierarchy\n");
  fixture.folder.Write("sub/main.asm", "; program hierarchy here\n");
  Run();
  EXPECT_EQ(Files().size(), 3u);
  EXPECT_FALSE(result.files.marker_found);
}

// Reading rewrites nothing: CR CR LF reads as a line and an empty one, LF and CR as line ends.
TEST_F(FirstPassTest, ReadsEveryFileAsItIsAndWritesNone) {
  // CR CR LF makes each line plus an empty one, and lone CR or LF ends a line; the expected names
  // m1, m2 and m3 depend on this.
  fixture.folder.Write("main.asm", " include hdr.inc\r\r\nm1 macro\r\r\n endm\r\r\n");
  fixture.folder.Write("hdr.inc", "m2 macro\n endm\rm3 macro\r\n endm\n");
  Run();
  EXPECT_EQ(result.macros.names.Entries(), (std::vector<std::string>{"m1", "m2", "m3"}));
  EXPECT_EQ(fixture.folder.Read("main.asm"), " include hdr.inc\r\r\nm1 macro\r\r\n endm\r\r\n");
  EXPECT_EQ(fixture.folder.Names(), (std::vector<std::string>{"hdr.inc", "main.asm"}));
}

// An empty chosen file still appears in the queue, as its only entry.
TEST_F(FirstPassTest, AnEmptyChosenFileCollectsNothing) {
  fixture.folder.Write("main.asm", "");
  Run();
  EXPECT_EQ(Files().size(), 1u);
  EXPECT_FALSE(result.files.marker_found);
}

// 40000 macros is above the signed 16-bit limit of 32767.
TEST_F(FirstPassTest, KeepsMoreThan32767Macros) {
  std::string source;
  for (int i = 0; i < 40000; ++i) source += "m" + std::to_string(i) + " macro\n endm\n";
  fixture.folder.Write("main.asm", source);
  Run();
  EXPECT_EQ(result.macros.names.Count(), 40000);
  EXPECT_EQ(result.macros.names.Entry(39999), "m39999");
}

}  // namespace
}  // namespace plindo
