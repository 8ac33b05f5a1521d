#include "engine/process_file.h"

#include <gtest/gtest.h>

#include "tests/support/analysis_fixture.h"

namespace plindo {
namespace {

TEST(ProcessFileTest, ASourceWithoutTheMainLabelEndsWithMainNotFound) {
  AnalysisFixture fixture;
  fixture.folder.Write("main.asm", "; program hierarchy\nstart return\n");
  RunResult result = fixture.Run("main.asm");
  EXPECT_EQ(result.outcome, RunOutcome::kMainNotFound);
  EXPECT_EQ(result.status, "  main.asm: Terminated, Main not found!");
  EXPECT_EQ(fixture.host.statuses.front(), "  main.asm: Processing...");
  EXPECT_EQ(fixture.host.statuses.back(), result.status);
  EXPECT_FALSE(fixture.host.busy);
  EXPECT_EQ(fixture.clipboard.times_set, 0);
  EXPECT_EQ(fixture.folder.Names(), std::vector<std::string>{"main.asm"});
}

TEST(ProcessFileTest, AMissingChosenFileFailsWithItsPath) {
  AnalysisFixture fixture;
  RunResult result = fixture.Run("gone.asm");
  EXPECT_EQ(result.outcome, RunOutcome::kFailed);
  EXPECT_NE(result.status.find(fixture.folder / "gone.asm"), std::string::npos) << result.status;
  EXPECT_FALSE(fixture.host.busy);
}

TEST(ProcessFileTest, AFolderEndingInASeparatorStillGetsOneInserted) {
  AnalysisFixture fixture;
  fixture.folder.Write("main.asm", "");
  ProcessFile(fixture.ctx, fixture.clipboard, fixture.folder.Path() + "/", "main.asm");
  EXPECT_EQ(fixture.state.lstFiles.Entry(0), fixture.folder.Path() + "//main.asm");
}

}  // namespace
}  // namespace plindo
