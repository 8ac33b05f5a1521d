// Failures while a file is repaired or a later pass reads it: the run ends with a message
// naming the file, the user's bytes are whole under their own name or the backup name, and
// no temporary file is left.
#include <filesystem>

#include <gtest/gtest.h>

#include "engine/errors.h"
#include "engine/first_pass.h"
#include "engine/subroutine_calls.h"
#include "tests/support/analysis_fixture.h"

namespace plindo {
namespace {

using Operation = FailingFileSystem::Operation;

const std::string kDamaged = "; program hierarchy\r\r\nstart\r\r\n";
const std::string kRepaired = "; program hierarchy\r\nstart\r\n";

struct FailureCase {
  const char* name;
  Operation operation;
  std::string path_part;
  int skip;
  // What stands under main.asm and main.000 afterwards ("" for nothing).
  std::string main_after;
  std::string backup_after;
};

class RepairFailureTest : public testing::TestWithParam<FailureCase> {};

TEST_P(RepairFailureTest, EndsTheRunAndLosesNothing) {
  AnalysisFixture fixture(LineEnds::kPosix);
  fixture.folder.Write("main.asm", kDamaged);
  fixture.files.FailOn(GetParam().operation, GetParam().path_part, GetParam().skip);

  RunResult result = fixture.Run("main.asm");

  EXPECT_TRUE(fixture.files.Failed());
  EXPECT_EQ(result.outcome, RunOutcome::kFailed);
  EXPECT_NE(result.status.find(fixture.folder / "main.asm"), std::string::npos) << result.status;
  EXPECT_EQ(fixture.host.statuses.back(), result.status);
  EXPECT_FALSE(fixture.host.busy);
  EXPECT_EQ(fixture.folder.Read("main.asm"), GetParam().main_after);
  if (GetParam().backup_after.empty()) {
    EXPECT_FALSE(fixture.folder.Has("main.000"));
  } else {
    EXPECT_EQ(fixture.folder.Read("main.000"), GetParam().backup_after);
  }
  for (const std::string& name : fixture.folder.Names()) {
    EXPECT_EQ(name.find("plindo-new"), std::string::npos) << name;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Failures, RepairFailureTest,
    testing::Values(
        FailureCase{"OpenForCheck", Operation::kOpen, "main.asm", 0, kDamaged, ""},
        FailureCase{"ReadWhileCopying", Operation::kRead, "main.asm", 1, kDamaged, ""},
        FailureCase{"CreateTemporary", Operation::kCreate, "main.asm", 0, kDamaged, ""},
        FailureCase{"WriteTemporary", Operation::kWrite, "plindo-new", 0, kDamaged, ""},
        FailureCase{"FlushTemporary", Operation::kClose, "plindo-new", 0, kDamaged, ""},
        FailureCase{"ReplaceAfterLink", Operation::kRename, "plindo-new", 0, kDamaged, kDamaged},
        FailureCase{"ReadInALaterPass", Operation::kOpen, "main.asm", 3, kRepaired, kDamaged}),
    [](const testing::TestParamInfo<FailureCase>& info) { return info.param.name; });

TEST(RepairFailureTest, WithoutHardLinksTheFileMovesToTheBackupName) {
  AnalysisFixture fixture(LineEnds::kPosix);
  fixture.folder.Write("main.asm", kDamaged);
  fixture.files.FailOn(Operation::kLink, "main.asm");
  fixture.Run("main.asm");
  EXPECT_EQ(fixture.folder.Read("main.asm"), kRepaired);
  EXPECT_EQ(fixture.folder.Read("main.000"), kDamaged);
}

TEST(RepairFailureTest, BackupRenameFailingLeavesTheFileUnchanged) {
  AnalysisFixture fixture(LineEnds::kPosix);
  fixture.folder.Write("main.asm", kDamaged);
  fixture.files.FailOn(Operation::kLink, "main.asm");
  fixture.files.FailOn(Operation::kRename, "main.asm");
  RunResult result = fixture.Run("main.asm");
  EXPECT_EQ(result.outcome, RunOutcome::kFailed);
  EXPECT_NE(result.status.find("main.000"), std::string::npos) << result.status;
  EXPECT_EQ(fixture.folder.Names(), std::vector<std::string>{"main.asm"});
  EXPECT_EQ(fixture.folder.Read("main.asm"), kDamaged);
}

TEST(RepairFailureTest, AQueuedFileThatVanishesEndsTheRunNamingIt) {
  AnalysisFixture fixture(LineEnds::kPosix);
  fixture.folder.Write("main.asm", " include defs.inc\nmainline\n");
  fixture.folder.Write("defs.inc", "x equ 1\n");
  fixture.Queue("main.asm");
  FirstPass(fixture.ctx, "main.asm");
  std::filesystem::remove(fixture.folder / "defs.inc");
  EXPECT_THROW(
      {
        try {
          GetSubCalls(fixture.ctx, "main.asm");
        } catch (const FileError& error) {
          EXPECT_NE(std::string(error.what()).find("defs.inc"), std::string::npos);
          throw;
        }
      },
      FileError);
}

TEST(RepairFailureTest, AFolderPartThatIsAFileEndsTheRunWithAMessage) {
  AnalysisFixture fixture(LineEnds::kPosix);
  fixture.folder.Write("notafolder", "x");
  RunResult result =
      ProcessFile(fixture.ctx, fixture.clipboard, fixture.folder / "notafolder", "main.asm");
  EXPECT_EQ(result.outcome, RunOutcome::kFailed);
  EXPECT_NE(result.status.find("notafolder/main.asm"), std::string::npos) << result.status;
  EXPECT_EQ(fixture.folder.Read("notafolder"), "x");
}

}  // namespace
}  // namespace plindo
