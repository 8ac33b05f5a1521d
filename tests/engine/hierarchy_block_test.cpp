#include "engine/hierarchy_block.h"

#include <gtest/gtest.h>

#include "tests/support/analysis_fixture.h"
#include "tests/support/analysis_text.h"

namespace plindo {
namespace {

// The block for mainline > init > delay and intservice, with the given line end.
std::string Block(const std::string& eol) {
  return ";" + eol + "; mainline" + eol + ";   init" + eol + ";     delay" + eol + ";" + eol +
         "; intservice" + eol + ";" + eol;
}

struct BlockCase {
  const char* name;
  LineEnds line_ends;
  std::string before;
  std::string after;
};

class AlterFileTest : public testing::TestWithParam<BlockCase> {};

TEST_P(AlterFileTest, ReplacesTheOldBlockAndKeepsTheOldBytesAsBackup) {
  AnalysisFixture fixture(GetParam().line_ends);
  const Hierarchy hierarchy =
      HierarchyOf({{"mainline", 0}, {"init", 1}, {"delay", 2}, {"intservice", 0}});
  fixture.folder.Write("main.asm", GetParam().before);
  EXPECT_EQ(AlterFile(fixture.ctx, hierarchy, fixture.folder / "main.asm"),
            fixture.folder / "main.000");
  EXPECT_EQ(fixture.folder.Read("main.asm"), GetParam().after);
  EXPECT_EQ(fixture.folder.Read("main.000"), GetParam().before);
  EXPECT_EQ(fixture.folder.Names(), (std::vector<std::string>{"main.000", "main.asm"}));
}

const std::string kCrLf = "\r\n";

INSTANTIATE_TEST_SUITE_P(
    Files, AlterFileTest,
    testing::Values(
        BlockCase{"OldBlockBetweenMarkerAndRowOfSemicolons", LineEnds::kWindows,
                  ";;;;\r\n; Program Hierarchy\r\n; old\r\n;   stuff\r\n;;;;\r\ncode\r\n",
                  ";;;;\r\n; Program Hierarchy\r\n" + Block(kCrLf) + ";;;;\r\ncode\r\n"},
        BlockCase{"MarkerThenBlankLine", LineEnds::kWindows, "; program hierarchy\r\n\r\nx",
                  "; program hierarchy\r\n" + Block(kCrLf) + "\r\nx\r\n"},
        BlockCase{"MarkerIsTheLastLine", LineEnds::kWindows, "a\r\n; PROGRAM HIERARCHY",
                  "a\r\n; PROGRAM HIERARCHY\r\n" + Block(kCrLf)},
        BlockCase{"OldBlockRunsToTheEnd", LineEnds::kWindows,
                  "a\r\n; program hierarchy\r\n; x\r\n  ; y\r\n",
                  "a\r\n; program hierarchy\r\n" + Block(kCrLf)},
        BlockCase{"CodeWithACommentEndsTheBlockAndIsKept", LineEnds::kWindows,
                  "; program hierarchy\r\n; old\r\n\tmovlw 1 ; load\r\n",
                  "; program hierarchy\r\n" + Block(kCrLf) + "\tmovlw 1 ; load\r\n"},
        BlockCase{"TwoMarkersGetTwoBlocks", LineEnds::kWindows,
                  "; program hierarchy\r\n; old\r\n\r\n; program hierarchy too\r\n;;\r\n",
                  "; program hierarchy\r\n" + Block(kCrLf) + "\r\n; program hierarchy too\r\n" +
                      Block(kCrLf) + ";;\r\n"},
        BlockCase{"TerminatorWithTheMarkerOpensNoBlock", LineEnds::kWindows,
                  "; program hierarchy\r\n;; program hierarchy ;;\r\nx\r\n",
                  "; program hierarchy\r\n" + Block(kCrLf) + ";; program hierarchy ;;\r\nx\r\n"},
        BlockCase{"CrOnlyLinesGetCrLf", LineEnds::kWindows, "; program hierarchy\rx\r",
                  "; program hierarchy\r\n" + Block(kCrLf) + "x\r\n"},
        BlockCase{"NoMarkerIsCopiedWithCrLf", LineEnds::kWindows, "a\rb", "a\r\nb\r\n"},
        BlockCase{"TwoBlanksBetweenTheWordsIsNoMarker", LineEnds::kWindows,
                  "; program  hierarchy\r\n; a\r\n", "; program  hierarchy\r\n; a\r\n"},
        BlockCase{"LfFileKeepsLf", LineEnds::kPosix, "; program hierarchy\n; old\n;;;\nx",
                  "; program hierarchy\n" + Block("\n") + ";;;\nx\n"},
        BlockCase{"CrLfFileKeepsCrLfOnPosix", LineEnds::kPosix, "; program hierarchy\r\n;;;\r\n",
                  "; program hierarchy\r\n" + Block(kCrLf) + ";;;\r\n"},
        BlockCase{"NoLineEndAtAllGetsLf", LineEnds::kPosix, "; program hierarchy",
                  "; program hierarchy\n" + Block("\n")}),
    [](const testing::TestParamInfo<BlockCase>& info) { return info.param.name; });

TEST(IsOldBlockLineTest, OnlyCommentLinesWithoutDoubleSemicolonsBelong) {
  EXPECT_TRUE(IsOldBlockLine(";"));
  EXPECT_TRUE(IsOldBlockLine(" \t;   init"));
  EXPECT_FALSE(IsOldBlockLine(""));
  EXPECT_FALSE(IsOldBlockLine(";;;;"));
  EXPECT_FALSE(IsOldBlockLine(" call x ; comment"));
  EXPECT_FALSE(IsOldBlockLine("; a ;; b"));
}

}  // namespace
}  // namespace plindo
