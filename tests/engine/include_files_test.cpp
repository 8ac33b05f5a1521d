#include "engine/include_files.h"

#include <gtest/gtest.h>

#include "engine/text.h"
#include "tests/support/analysis_fixture.h"

namespace plindo {
namespace {

TEST(CleanIncludeOperandTest, BracketsQuotesAndBareNamesGiveTheSameName) {
  EXPECT_EQ(CleanIncludeOperand("<p18f452.inc>"), "p18f452.inc");
  EXPECT_EQ(CleanIncludeOperand("\"p18f452.inc\""), "p18f452.inc");
  EXPECT_EQ(CleanIncludeOperand("p18f452.inc"), "p18f452.inc");
  EXPECT_EQ(CleanIncludeOperand("<\"\">"), "");
  EXPECT_EQ(CleanIncludeOperand("inc\\defs.inc"), std::string("inc") + kPathSeparator + "defs.inc");
}

class AddFileTest : public testing::Test {
 protected:
  AddFileTest() {
    lstFiles.Add(fixture.folder / "main.asm");
    fixture.settings.sMplabPath = standard.Path() + "/";
  }

  IncludeResult Add(const std::string& operand) {
    return AddFile(fixture.ctx, listings, lstFiles, operand);
  }

  std::vector<std::string> Queued() const {
    const auto& entries = lstFiles.Entries();
    return std::vector<std::string>(entries.begin() + 1, entries.end());
  }

  AnalysisFixture fixture;
  FolderListings listings{fixture.files};
  WorkingList lstFiles;
  TempFolder standard;
};

TEST_F(AddFileTest, FindsAFileOnlyInTheStandardFolder) {
  standard.Write("p18f452.inc", "");
  Add("<p18f452.inc>");
  EXPECT_EQ(Queued(), std::vector<std::string>{standard.Path() + "/p18f452.inc"});
}

TEST_F(AddFileTest, PrefersTheCurrentFolder) {
  standard.Write("defs.inc", "");
  fixture.folder.Write("defs.inc", "");
  Add("defs.inc");
  EXPECT_EQ(Queued(), std::vector<std::string>{fixture.folder / "defs.inc"});
}

TEST_F(AddFileTest, FollowsASubfolderWrittenWithBackslashes) {
  fixture.folder.Write("inc/defs.inc", "");
  Add("\"inc\\defs.inc\"");
  EXPECT_EQ(Queued(), std::vector<std::string>{fixture.folder / "inc/defs.inc"});
}

TEST_F(AddFileTest, MissingEmptyAndFolderOperandsQueueNothing) {
  fixture.folder.Write("sub/x.inc", "");
  for (const char* operand : {"missing.inc", "<>", "sub", "C"}) Add(operand);
  EXPECT_TRUE(Queued().empty());
}

TEST_F(AddFileTest, QueuesEachPathOnce) {
  fixture.folder.Write("defs.inc", "");
  Add("defs.inc");
  Add("<defs.inc>");
  EXPECT_EQ(Queued().size(), 1u);
}

TEST_F(AddFileTest, FindsANameWrittenInAnotherLetterCase) {
  fixture.folder.Write("Inc/Defs.INC", "");
  Add("inc\\defs.inc");
  EXPECT_EQ(Queued(), std::vector<std::string>{fixture.folder / "Inc/Defs.INC"});
  standard.Write("P18F452.INC", "");
  Add("p18f452.inc");
  EXPECT_EQ(Queued(), (std::vector<std::string>{fixture.folder / "Inc/Defs.INC",
                                                standard.Path() + "/P18F452.INC"}));
}

TEST_F(AddFileTest, AnExactMatchWinsOverOtherLetterCases) {
  fixture.folder.Write("DEFS.inc", "");
  fixture.folder.Write("defs.inc", "");
  Add("defs.inc");
  EXPECT_EQ(Queued(), std::vector<std::string>{fixture.folder / "defs.inc"});
}

TEST_F(AddFileTest, TwoSpellingsOfOnePathAreQueuedTwice) {
  fixture.folder.Write("defs.inc", "");
  Add("defs.inc");
  Add("./defs.inc");
  EXPECT_EQ(Queued().size(), 2u);
}

}  // namespace
}  // namespace plindo
