/*
 * Checks GenerateHierarchy and the text and cut helpers used with it. Each case writes main.asm
 * into the fixture folder, runs the call analysis on it and builds the hierarchy from the
 * resulting subroutine lists. HierarchyText then prints each entry as a semicolon, a blank and two
 * more blanks per level, followed by the name. The expected trees start with the main routine,
 * then the low and then the high interrupt routine. A routine already on the current path is
 * printed once more as a leaf and is not expanded again. Trees that grow too large either fail the
 * run or are cut in the text after whole lines.
 */
#include "engine/classic/generate_hierarchy.h"

#include <gtest/gtest.h>

#include "engine/common/errors.h"
#include "engine/output/hierarchy_text.h"
#include "tests/support/analysis_fixture.h"
#include "tests/support/analysis_text.h"

namespace plindo {
namespace {

// One parameterized case. name becomes the test-name suffix through the lambda at the end of the
// instantiation, so it may hold only letters, digits and underscores.
struct TreeCase {
  const char* name;
  std::string source;
  std::string hierarchy;  // as the clipboard gets it under the POSIX convention
};

/// The hierarchy of `source` as the chosen file main.asm.
std::optional<Hierarchy> Generate(AnalysisFixture& fixture, const std::string& source) {
  fixture.folder.Write("main.asm", source);
  CallAnalysis analysis = fixture.Analyze("main.asm");
  // Only the subroutine lists of the analysis reach the generator. The result is empty when the
  // main label is missing, as NoMainLabelGivesNothingEvenWithInterrupts expects.
  return GenerateHierarchy(fixture.ctx, analysis.subs);
}

class GenerateHierarchyTest : public testing::TestWithParam<TreeCase> {};

TEST_P(GenerateHierarchyTest, BuildsThePreOrderTree) {
  AnalysisFixture fixture;
  std::optional<Hierarchy> hierarchy = Generate(fixture, GetParam().source);
  ASSERT_TRUE(hierarchy);
  // With a newline separator, an entry at level L becomes a semicolon, 1 + 2L blanks and the name,
  // so mainline at level 0 reads "; mainline" and m at level 1 reads ";   m".
  EXPECT_EQ(HierarchyText(*hierarchy, "\n"), GetParam().hierarchy);
}

// In SelfRecursionIsALeaf, r under r is printed but not expanded. In
// MutualRecursionStopsAtTheRepeat, a shows up again under b as a leaf. A shared callee that is not
// on the path, such as c, is expanded in full under each caller. An undefined callee such as m or
// d is a plain leaf.
INSTANTIATE_TEST_SUITE_P(
    Sources, GenerateHierarchyTest,
    testing::Values(
        TreeCase{"MainOnly", "mainline\n bra mainline\n", "; mainline\n"},
        TreeCase{"InterruptTreesFollowMainLowBeforeHigh",
                 "hipriisr call h\n retfie\nlopriisr call l\n retfie\nmainline call m\n bra $\n",
                 "; mainline\n;   m\n; lopriisr\n;   l\n; hipriisr\n;   h\n"},
        TreeCase{"SharedCalleeStandsInFullUnderEachCaller",
                 "mainline call a\n call b\n return\na call c\n return\nb call c\n return\n"
                 "c call d\n return\n",
                 "; mainline\n;   a\n;     c\n;       d\n;   b\n;     c\n;       d\n"},
        TreeCase{"SelfRecursionIsALeaf", "mainline call r\n return\nr call r\n call x\n return\n",
                 "; mainline\n;   r\n;     r\n;     x\n"},
        TreeCase{"MutualRecursionStopsAtTheRepeat",
                 "mainline call a\n return\na call b\n return\nb call a\n return\n",
                 "; mainline\n;   a\n;     b\n;       a\n"},
        TreeCase{"CycleBelowASharedCallee",
                 "mainline call p\n call q\n return\np call s\n return\nq call s\n return\n"
                 "s call t\n return\nt call s\n return\n",
                 "; mainline\n;   p\n;     s\n;       t\n;         s\n;   q\n;     s\n;       t\n"
                 ";         s\n"},
        TreeCase{"MainCalledByItsCalleeIsALeaf",
                 "mainline call a\n return\na call mainline\n return\n",
                 "; mainline\n;   a\n;     mainline\n"},
        TreeCase{"EmptyCalleeName", "mainline call\n bra $\n", "; mainline\n;   \n"},
        TreeCase{"MiddleLabelGetsTheCallsAfterIt",
                 "mainline call mid\n return\nsub call a\nmid call b\n return\n",
                 "; mainline\n;   mid\n;     b\n"},
        // The main label also stands earlier as a jump target inside another routine: the
        // root still shows its own calls.
        TreeCase{"RootUsesTheCallsAtItsOwnPosition",
                 "sub call x\n bz mainline\nmainline call y\n return\nother return\n"
                 "mainline call init\n return\n",
                 "; mainline\n;   init\n"}),
    [](const testing::TestParamInfo<TreeCase>& info) { return info.param.name; });

TEST(GenerateHierarchyTest, ReportsEachLevelAndEndsAfterTheLastOne) {
  AnalysisFixture fixture;
  // The main label is set to main, so the three routines form the chain main, A, B on levels 0 to
  // 2.
  fixture.settings.main_label = "main";
  fixture.folder.Write("main.asm", "main call A\n return\nA call B\n return\nB return\n");
  CallAnalysis analysis = fixture.Analyze("main.asm");
  // Statuses from the analysis are dropped so that the check below sees only the generator's own
  // messages.
  fixture.host.statuses.clear();
  std::optional<Hierarchy> hierarchy = GenerateHierarchy(fixture.ctx, analysis.subs);
  ASSERT_TRUE(hierarchy);
  // There is one status for each depth from 0 to 2 and none for depth 3, because B calls nothing.
  EXPECT_EQ(fixture.host.statuses, (std::vector<std::string>{"  main.asm: Generating Level 0...",
                                                             "  main.asm: Generating Level 1...",
                                                             "  main.asm: Generating Level 2..."}));
  ASSERT_EQ(hierarchy->entries.size(), 3u);
  // B, one level below A, sits at index 2 with level 2.
  EXPECT_EQ(hierarchy->entries[2].level, 2);
}

TEST(GenerateHierarchyTest, NoMainLabelGivesNothingEvenWithInterrupts) {
  AnalysisFixture fixture;
  // An interrupt routine alone is not enough: the result is empty and the last status says the run
  // ended because main was not found.
  EXPECT_FALSE(Generate(fixture, "hipriisr call h\n retfie\n"));
  EXPECT_EQ(fixture.host.statuses.back(), "  main.asm: Terminated, Main not found!");
}

TEST(GenerateHierarchyTest, TheSameLabelForMainAndInterruptGivesTwoTrees) {
  AnalysisFixture fixture;
  // Setting the interrupt label to the main label makes one routine the root of two trees.
  fixture.settings.interrupt_label = "mainline";
  std::optional<Hierarchy> hierarchy = Generate(fixture, "mainline call a\n bra $\n");
  ASSERT_TRUE(hierarchy);
  EXPECT_EQ(HierarchyText(*hierarchy, "\n"), "; mainline\n;   a\n; mainline\n;   a\n");
  ASSERT_EQ(hierarchy->roots.size(), 2u);
  EXPECT_EQ(hierarchy->roots[1].kind, RootKind::kInterrupt);
  // entry is the index of the root's first line in entries: mainline at 0, a at 1, and the second
  // mainline at 2.
  EXPECT_EQ(hierarchy->roots[1].entry, 2u);
}

TEST(GenerateHierarchyTest, TheInterruptRootSaysWhichLabelItHas) {
  // intservice gives kInterrupt and the mixed-case LoPriIsr gives kInterruptLow. In both runs
  // hipriisr is the third root although it comes before mainline in the source.
  for (const auto& [label, kind] : {std::pair{"intservice", RootKind::kInterrupt},
                                    std::pair{"LoPriIsr", RootKind::kInterruptLow}}) {
    AnalysisFixture fixture;
    std::optional<Hierarchy> hierarchy =
        Generate(fixture, std::string(label) + " retfie\nhipriisr retfie\nmainline bra $\n");
    ASSERT_TRUE(hierarchy);
    ASSERT_EQ(hierarchy->roots.size(), 3u);
    EXPECT_EQ(hierarchy->roots[1].kind, kind) << label;
    EXPECT_EQ(hierarchy->roots[2].kind, RootKind::kInterruptHigh);
  }
}

TEST(GenerateHierarchyTest, AHierarchyBeyondTheLimitEndsTheRunAndWritesNothing) {
  // Each level calls the next two, which grow like the Fibonacci numbers: about 75,000 entries.
  std::string source = "mainline call r1\n call r1b\n return\n";
  // Builds r1 to r21, each with a twin ending in b. The last pair calls r22 and r22b, which are
  // never defined and so end the tree as leaves.
  for (int i = 1; i < 22; ++i) {
    std::string next = "r" + std::to_string(i + 1);
    source += "r" + std::to_string(i) + " call " + next + "\n call " + next + "b\n return\n";
    source += "r" + std::to_string(i) + "b call " + next + "\n return\n";
  }
  AnalysisFixture fixture;
  // The source opens with a comment line ahead of the routines. The run must still fail and leave
  // the folder holding only main.asm.
  const std::string marked = "; program hierarchy\n" + source;
  fixture.folder.Write("main.asm", marked);
  RunResult result = fixture.Run("main.asm");
  EXPECT_EQ(result.outcome, RunOutcome::kFailed);
  // The failure reason is expected to contain 32767.
  EXPECT_NE(result.failure.reason.find("32767"), std::string::npos) << result.failure.reason;
  // After the failure, neither the clipboard nor the folder receives any output.
  EXPECT_EQ(fixture.clipboard.times_set, 0);
  EXPECT_EQ(fixture.folder.Names(), std::vector<std::string>{"main.asm"});
}

TEST(HierarchyTextTest, IndentsTwoBlanksPerLevelAfterTheSemicolon) {
  // HierarchyOf takes pairs of name and level. The empty name at level 1 still gets its semicolon
  // and blanks.
  const Hierarchy hierarchy = HierarchyOf(
      {{"mainline", 0}, {"init", 1}, {"delay", 2}, {"deep", 3}, {"", 1}, {"intservice", 0}});
  EXPECT_EQ(HierarchyText(hierarchy, "\r\n"),
            "; mainline\r\n;   init\r\n;     delay\r\n;       deep\r\n;   \r\n; intservice\r\n");
  // An empty hierarchy prints as an empty string.
  EXPECT_EQ(HierarchyText(Hierarchy(), "\n"), "");
}

TEST(HierarchyTextTest, ATreePastItsBoundEndsWithALineThatSaysSo) {
  // A chain of routines, each one level deeper: the text grows with the square of its length.
  Hierarchy hierarchy;
  // Entry i has level i, so each line is two bytes longer than the one before it.
  for (int32_t level = 0; level < 3000; ++level) hierarchy.entries.push_back({"r", level, false});
  Hierarchy whole = hierarchy;
  whole.entries.resize(100);
  // The first 100 lines stay under the bound, so CutHierarchy reports no cut.
  EXPECT_FALSE(CutHierarchy(whole));
  // With a newline, a line at level L takes 4 + 2L bytes. Summed over L from 0 to 99 this is 400 +
  // 2 × 4950 bytes, which is 100 × 4 + 100 × 99.
  EXPECT_EQ(HierarchyText(whole, "\n").size(), 100 * 4 + 100 * 99);

  ASSERT_TRUE(CutHierarchy(hierarchy));
  const std::string text = HierarchyText(hierarchy, "\r\n");
  // The bound allowed is the limit, plus 2 bytes for each shown line, plus 100 for the closing
  // notice.
  EXPECT_LE(text.size(), kMaxHierarchyTextBytes + 2 * *hierarchy.cut_at + 100);
  // Searching backward from size minus 3 skips the final CRLF. The match is therefore the
  // separator before the last line, and adding 2 lands on that line's first character.
  const std::string last = text.substr(text.rfind("\r\n", text.size() - 3) + 2);
  EXPECT_EQ(last, "; ... cut here: the tree would pass 4 MB; " + std::to_string(*hierarchy.cut_at) +
                      " of its 3000 lines are shown\r\n");
  // Each line shown is whole.
  EXPECT_EQ(text.find(";" + std::string(2 * *hierarchy.cut_at, ' ')), std::string::npos);
}

TEST(ClipboardPHTest, ARefusedClipboardFailsTheRun) {
  AnalysisFixture fixture;
  fixture.settings.auto_update = false;
  fixture.clipboard.refuse = true;
  // A one-line program still brings the run to the clipboard. Its refusal must fail the run with a
  // reason that mentions the clipboard.
  fixture.folder.Write("main.asm", "mainline\n");
  RunResult result = fixture.Run("main.asm");
  EXPECT_EQ(result.outcome, RunOutcome::kFailed);
  EXPECT_NE(result.failure.reason.find("clipboard"), std::string::npos) << result.failure.reason;
}

}  // namespace
}  // namespace plindo
