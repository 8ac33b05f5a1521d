// One whole run on a typical file, under both line-end conventions.
#include <gtest/gtest.h>

#include "tests/support/analysis_fixture.h"
#include "tests/support/road.h"

namespace plindo {
namespace {

struct RoadCase {
  const char* name;
  LineEnds line_ends;
  std::string eol;  // of the file and of the output
};

class RoadTest : public testing::TestWithParam<RoadCase> {
 protected:
  RoadTest() : fixture(GetParam().line_ends) {
    standard.Write("p18f452.inc", "; processor header" + GetParam().eol);
    fixture.settings.sMplabPath = standard.Path() + "/";
    fixture.folder.Write("main.asm", RoadSource(GetParam().eol));
  }

  TempFolder standard;
  AnalysisFixture fixture;
};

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
  fixture.settings.bAutoUpdate = false;
  RunResult result = fixture.Run("main.asm");
  EXPECT_EQ(result.outcome, RunOutcome::kTextOut);
  EXPECT_EQ(fixture.clipboard.text, RoadHierarchy(OutputLineEnd(GetParam().line_ends)));
  EXPECT_EQ(fixture.folder.Names(), std::vector<std::string>{"main.asm"});
}

TEST_P(RoadTest, ASecondUpdateGivesTheSameContent) {
  fixture.Run("main.asm");
  fixture.Run("main.asm");
  EXPECT_EQ(fixture.folder.Read("main.asm"), RoadUpdated(GetParam().eol));
  EXPECT_EQ(fixture.folder.Read("main.001"), RoadUpdated(GetParam().eol));
}

INSTANTIATE_TEST_SUITE_P(Conventions, RoadTest,
                         testing::Values(RoadCase{"Windows", LineEnds::kWindows, "\r\n"},
                                         RoadCase{"PosixCrLf", LineEnds::kPosix, "\r\n"},
                                         RoadCase{"PosixLf", LineEnds::kPosix, "\n"}),
                         [](const testing::TestParamInfo<RoadCase>& info) {
                           return info.param.name;
                         });

}  // namespace
}  // namespace plindo
