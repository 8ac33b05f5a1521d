// One whole run on a typical file, with each kind of line end.
#include <gtest/gtest.h>

#include "engine/common/line_ends.h"
#include "engine/common/text.h"
#include "tests/support/analysis_fixture.h"
#include "tests/support/road.h"

namespace plindo {
namespace {

// name gives the instance its suffix, and eol is the line end of both written files.
struct RoadCase {
  const char* name;
  std::string eol;  // of the file
};

class RoadTest : public testing::TestWithParam<RoadCase> {
 protected:
  // Each instance writes a processor header to a separate standard folder, and writes the main
  // file with its own line end.
  RoadTest() {
    standard.Write("p18f452.inc", "; processor header" + GetParam().eol);
    fixture.settings.standard_include_folder = standard.Path() + kPathSeparator;
    fixture.folder.Write("main.asm", RoadSource(GetParam().eol));
  }

  TempFolder standard;
  AnalysisFixture fixture;
};

// The update keeps the file's line end and leaves the clipboard untouched.
TEST_P(RoadTest, UpdatesTheFileAfterABackup) {
  RunResult result = fixture.Run("main.asm");
  EXPECT_EQ(result.outcome, RunOutcome::kUpdated);
  EXPECT_EQ(result.backup, fixture.folder / "main.000");
  EXPECT_EQ(fixture.folder.Read("main.asm"), RoadUpdated(GetParam().eol));
  EXPECT_EQ(fixture.folder.Read("main.000"), RoadSource(GetParam().eol));
  EXPECT_EQ(fixture.clipboard.times_set, 0);
  EXPECT_FALSE(fixture.host.busy);
}

TEST_P(RoadTest, CopiesToTheClipboardWhenAutoUpdateIsOff) {
  fixture.settings.auto_update = false;
  RunResult result = fixture.Run("main.asm");
  EXPECT_EQ(result.outcome, RunOutcome::kTextOut);
  // The clipboard uses the program's own text line end whatever the file's, and no backup is made.
  EXPECT_EQ(fixture.clipboard.text, RoadHierarchy(std::string(kTextLineEnd)));
  EXPECT_EQ(fixture.folder.Names(), std::vector<std::string>{"main.asm"});
}

// The second run reports unchanged and adds no second backup, so only main.000 stands beside
// main.asm.
TEST_P(RoadTest, ASecondUpdateFindsTheBlockUpToDate) {
  fixture.Run("main.asm");
  const RunResult second = fixture.Run("main.asm");
  EXPECT_EQ(second.outcome, RunOutcome::kUpdated);
  EXPECT_TRUE(second.unchanged);
  EXPECT_EQ(fixture.folder.Read("main.asm"), RoadUpdated(GetParam().eol));
  EXPECT_EQ(fixture.folder.Names(), (std::vector<std::string>{"main.000", "main.asm"}));
}

// Three instances, one per line end: CR LF, LF and CR.
INSTANTIATE_TEST_SUITE_P(Conventions, RoadTest,
                         testing::Values(RoadCase{"CrLf", "\r\n"}, RoadCase{"Lf", "\n"},
                                         RoadCase{"Cr", "\r"}),
                         [](const testing::TestParamInfo<RoadCase>& info) {
                           return info.param.name;
                         });

}  // namespace
}  // namespace plindo
