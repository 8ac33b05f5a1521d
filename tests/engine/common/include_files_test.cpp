#include "engine/common/include_files.h"

#include <gtest/gtest.h>

#include "engine/common/text.h"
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
    queued.Queue(fixture.folder / "main.asm");
    fixture.settings.standard_include_folder = standard.Path() + kPathSeparator;
  }

  IncludeResult Add(const std::string& operand) {
    return AddFile(fixture.ctx, listings, queued, operand, fixture.folder / "main.asm");
  }

  std::vector<std::string> Queued() const {
    const auto& entries = paths.Entries();
    return std::vector<std::string>(entries.begin() + 1, entries.end());
  }

  AnalysisFixture fixture;
  FolderListings listings{fixture.files};
  WorkingList paths;
  QueuedFiles queued{fixture.files, paths};
  TempFolder standard;
};

TEST_F(AddFileTest, FindsAFileOnlyInTheStandardFolder) {
  standard.Write("p18f452.inc", "");
  Add("<p18f452.inc>");
  EXPECT_EQ(Queued(), std::vector<std::string>{standard / "p18f452.inc"});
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

// Where file names tell letter case apart, the name on disk is found; elsewhere the system
// itself finds the file under the name as written.
TEST_F(AddFileTest, FindsANameWrittenInAnotherLetterCase) {
  fixture.folder.Write("Inc/Defs.INC", "");
  Add("inc\\defs.inc");
  const std::string defs =
      fixture.folder / (kCaseSensitiveFileNames ? "Inc/Defs.INC" : "inc/defs.inc");
  EXPECT_EQ(Queued(), std::vector<std::string>{defs});
  standard.Write("P18F452.INC", "");
  Add("p18f452.inc");
  EXPECT_EQ(Queued(),
            (std::vector<std::string>{
                defs, standard / (kCaseSensitiveFileNames ? "P18F452.INC" : "p18f452.inc")}));
}

TEST_F(AddFileTest, AnExactMatchWinsOverOtherLetterCases) {
  fixture.folder.Write("DEFS.inc", "");
  fixture.folder.Write("defs.inc", "");
  Add("defs.inc");
  EXPECT_EQ(Queued(), std::vector<std::string>{fixture.folder / "defs.inc"});
}

// A file is one file whatever path names it, the chosen file as much as an include.
TEST_F(AddFileTest, EverySpellingOfOneFileIsQueuedOnce) {
  fixture.folder.Write("defs.inc", "");
  fixture.folder.Write("sub/x.inc", "");
  for (const char* operand :
       {"defs.inc", "./defs.inc", ".//defs.inc", "sub/../defs.inc", "./main.asm", "main.asm"}) {
    Add(operand);
  }
  EXPECT_EQ(Queued(), std::vector<std::string>{fixture.folder / "defs.inc"});
}

// After the places looked in first: the including file's folder, then the user's folders.
TEST_F(AddFileTest, LaterPlacesFindWhatTheFirstOnesDoNot) {
  TempFolder user;
  fixture.settings.include_folders = {standard.Path() + "/none", user.Path()};
  fixture.folder.Write("lib/own.inc", "");
  user.Write("extra.inc", "");
  fixture.folder.Write("extra.inc", "");
  EXPECT_EQ(Add("own.inc"), IncludeResult::kNotFound);
  EXPECT_EQ(AddFile(fixture.ctx, listings, queued, "own.inc", fixture.folder / "lib/a.inc"),
            IncludeResult::kQueued);
  // The chosen file's folder still comes first.
  EXPECT_EQ(Add("extra.inc"), IncludeResult::kQueued);
  EXPECT_EQ(Queued(), (std::vector<std::string>{fixture.folder / "lib/own.inc",
                                                fixture.folder / "extra.inc"}));
  user.Write("only.inc", "");
  EXPECT_EQ(Add("only.inc"), IncludeResult::kQueued);
  EXPECT_EQ(Queued().back(), user / "only.inc");
}

TEST(GluedIncludeOperandTest, AnOperandRightAfterTheDirective) {
  EXPECT_EQ(GluedIncludeOperand("#include<x.inc>"), "<x.inc>");
  EXPECT_EQ(GluedIncludeOperand("INCLUDE\"x.inc\""), "\"x.inc\"");
  EXPECT_EQ(GluedIncludeOperand("include"), std::nullopt);
  EXPECT_EQ(GluedIncludeOperand("includes<x>"), std::nullopt);
}

}  // namespace
}  // namespace plindo
