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
  EXPECT_EQ(fixture.host.statuses.front(), "  main.asm: Processing...");
  EXPECT_EQ(fixture.host.statuses.back(), "  main.asm: Terminated, Main not found!");
  EXPECT_FALSE(fixture.host.busy);
  EXPECT_EQ(fixture.clipboard.times_set, 0);
  EXPECT_EQ(fixture.folder.Names(), std::vector<std::string>{"main.asm"});
}

TEST(ProcessFileTest, AMissingChosenFileFailsWithItsPath) {
  AnalysisFixture fixture;
  RunResult result = fixture.Run("gone.asm");
  EXPECT_EQ(result.outcome, RunOutcome::kFailed);
  EXPECT_EQ(result.failure.file, fixture.folder / "gone.asm");
  EXPECT_NE(result.failure.reason.find(fixture.folder / "gone.asm"), std::string::npos)
      << result.failure.reason;
  EXPECT_FALSE(fixture.host.busy);
}

TEST(ProcessFileTest, AFolderEndingInASeparatorStillGetsOneInserted) {
  AnalysisFixture fixture;
  fixture.folder.Write("main.asm", "; program hierarchy\nmainline return\n");
  RunResult result =
      ProcessFile(fixture.ctx, fixture.clipboard, fixture.folder.Path() + "/", "main.asm");
  EXPECT_EQ(result.backup, fixture.folder.Path() + "//main.000");
}

TEST(ProcessFileTest, IncorrectMacroEndsTheRunNamingFileAndLineAndWritesNothing) {
  AnalysisFixture fixture;
  const std::string source =
      "; program hierarchy\n;;;\na macro\n call x\nb macro\n endm\n"
      "mainline call a\n";
  fixture.folder.Write("main.asm", source);
  RunResult result = fixture.Run("main.asm");
  EXPECT_EQ(result.outcome, RunOutcome::kFailed);
  EXPECT_EQ(result.failure.reason, (fixture.folder / "main.asm") + ":5: Incorrect Macro");
  EXPECT_EQ(result.failure.file, fixture.folder / "main.asm");
  EXPECT_EQ(result.failure.line, 5);
  EXPECT_EQ(fixture.clipboard.times_set, 0);
  EXPECT_EQ(fixture.folder.Names(), std::vector<std::string>{"main.asm"});
  EXPECT_EQ(fixture.folder.Read("main.asm"), source);
}

TEST(ProcessFileTest, AnIndexNoPassShouldProduceEndsTheRunWithItsMessage) {
  AnalysisFixture fixture;
  fixture.folder.Write("main.asm", " endm\n macro\n call x\n endm\nmainline call y\n");
  RunResult result = fixture.Run("main.asm");
  EXPECT_EQ(result.outcome, RunOutcome::kFailed);
  EXPECT_EQ(result.failure.reason, "Subscript out of range");
  EXPECT_FALSE(fixture.host.busy);
}

TEST(ProcessFileTest, RecursiveMacrosStillGiveAHierarchy) {
  AnalysisFixture fixture;
  fixture.settings.bAutoUpdate = false;
  fixture.folder.Write("main.asm",
                       "A macro\n call a\n B\n endm\nB macro\n call b\n A\n endm\n"
                       "mainline A\n bra mainline\na return\nb return\n");
  RunResult result = fixture.Run("main.asm");
  EXPECT_EQ(result.outcome, RunOutcome::kTextOut);
  EXPECT_EQ(fixture.clipboard.text, std::string("; mainline\n;   a\n;   b\n"));
}

TEST(ProcessFileTest, ASecondRunStartsFromAFreshState) {
  AnalysisFixture fixture;
  fixture.settings.bAutoUpdate = false;
  fixture.folder.Write("main.asm", "m macro\n endm\nmainline call x\n");
  fixture.Run("main.asm");
  fixture.folder.Write("main.asm", "start return\n");
  RunResult second = fixture.Run("main.asm");
  EXPECT_EQ(second.outcome, RunOutcome::kMainNotFound);
  EXPECT_TRUE(second.hierarchy.entries.empty());
}

// An include that shares the chosen file's bare name and holds the marker is not the chosen
// file: the chosen file, without a marker, gets nothing written and no backup.
TEST(ProcessFileTest, AnIncludeNamedLikeTheChosenFileDoesNotTakeItsPlace) {
  AnalysisFixture fixture(LineEnds::kPosix);
  const std::string source = " include sub/main.asm\nmainline call a\n bra mainline\n";
  fixture.folder.Write("main.asm", source);
  fixture.folder.Write("sub/main.asm", "; program hierarchy\n");
  RunResult result = fixture.Run("main.asm");
  EXPECT_EQ(result.outcome, RunOutcome::kTextOut);
  EXPECT_EQ(fixture.clipboard.text, "; mainline\n;   a\n");
  EXPECT_EQ(fixture.folder.Read("main.asm"), source);
  EXPECT_EQ(fixture.folder.Names(), (std::vector<std::string>{"main.asm", "sub", "sub/main.asm"}));
}

}  // namespace
}  // namespace plindo
