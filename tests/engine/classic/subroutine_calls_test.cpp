/*
 * Analyzes main.asm and checks the Subroutines result. For each label it holds the calls made
 * after that label up to the end of its routine, and it records the label indices of the main
 * routine, the interrupt routine and the high-priority interrupt routine. The cases show which
 * instructions end a routine and which let it run on: a return, a retfie in an interrupt, and an
 * unconditional jump back in the main flow, each weighed against a preceding skip or a later
 * branch target. Macro invocations add the macro's callees with their arguments filled in.
 */
#include "engine/classic/subroutine_calls.h"

#include <gtest/gtest.h>

#include "tests/support/analysis_fixture.h"
#include "tests/support/analysis_text.h"

namespace plindo {
namespace {

struct WalkCase {
  const char* name;
  std::string source;
  std::vector<std::string> sub_calls;  // "label: callee | callee" per entry of labels
  // -1 means the routine was not found; any other value is the index of its label among the
  // recorded labels.
  int32_t main = -1;
  int32_t interrupt = -1;
  int32_t interrupt_high = -1;
};

class SubroutineWalkTest : public testing::TestWithParam<WalkCase> {};

TEST_P(SubroutineWalkTest, RecordsLabelsCallsAndSpecialRoutines) {
  AnalysisFixture fixture;
  fixture.folder.Write("main.asm", GetParam().source);
  Subroutines state = fixture.Analyze("main.asm").subs;
  EXPECT_EQ(SubCallsText(state), GetParam().sub_calls);
  EXPECT_EQ(state.main_sub, GetParam().main);
  EXPECT_EQ(state.interrupt_sub, GetParam().interrupt);
  // Each found flag must agree with its index.
  EXPECT_EQ(state.interrupt_found, GetParam().interrupt != -1);
  EXPECT_EQ(state.interrupt_high_sub, GetParam().interrupt_high);
  EXPECT_EQ(state.interrupt_high_found, GetParam().interrupt_high != -1);
}

// In SkipBeforeAReturnStillEndsTheSubroutine, call a after the return is recorded nowhere. In
// LabelAfterReturnContinuesThroughABranchTarget, done is the target of bz inside sub1 and keeps
// sub1 open. In RetfieClosesOnlyAnOpenInterruptFlow, retfie ends hipriisr but not other, which
// runs on to its return. In AMacroBodyCallInsideAnOpenSubroutineCountsForIt, q from the body
// counts for sub1 but call b after endm does not. In SpecialLabelsInAnyCaseKeepTheirSpelling,
// interrupt holds LoPriIsr's index 0 rather than intservice's index 2.
INSTANTIATE_TEST_SUITE_P(
    Sources, SubroutineWalkTest,
    testing::Values(
        WalkCase{"JumpBackClosesTheMainLoop",
                 "mainline call init\nloop call task\n bra loop\nsub1 call util\n return\n",
                 {"mainline: init | task", "loop: task", "sub1: util"},
                 0},
        // Were the main flow still open after "bra $", the jump back to loop would end the
        // subroutine and sub2 would start one of its own.
        WalkCase{"BraDollarOnlyClosesTheMainFlow",
                 "mainline call init\nloop call task\n bra $\nsub1 call util\n bra loop\n"
                 "sub2 call x\n return\n",
                 {"mainline: init | task | util | x", "loop: task | util | x", "sub1: util | x",
                  "sub2: x"},
                 0},
        WalkCase{"SkipBeforeAJumpBackKeepsTheFlowOpen",
                 "mainline call a\nloop btfss x,0\n bra loop\n call b\n bra loop\n"
                 "sub1 call c\n return\n",
                 {"mainline: a | b", "loop: b", "sub1: c"},
                 0},
        // Only an unconditional jump back ends the main loop; a branch may run on.
        WalkCase{"AConditionalBranchBackKeepsTheMainFlowOpen",
                 "mainline call a\nloop call b\n bnz loop\n call c\n bra loop\n"
                 "sub1 call d\n return\n",
                 {"mainline: a | b | c", "loop: b | c", "sub1: d"},
                 0},
        WalkCase{"SkipBeforeAReturnStillEndsTheSubroutine",
                 "sub1 btfss x,0\n return\n call a\nsub2 call b\n return\n",
                 {"sub1:", "sub2: b"}},
        WalkCase{"RetfieClosesOnlyAnOpenInterruptFlow",
                 "hipriisr call a\n retfie\nother call b\n retfie\n call c\n return\n"
                 "next call d\n return\n",
                 {"hipriisr: a", "other: b | c", "next: d"},
                 -1,
                 -1,
                 0},
        WalkCase{"LabelAfterReturnContinuesThroughABranchTarget",
                 "sub1 bz done\n call a\n return\ndone call b\n return\nsub2 call c\n return\n",
                 {"sub1: a | b", "done: b", "sub2: c"}},
        WalkCase{"LabelsInsideASubroutineGetTheCallsAfterThem",
                 "sub1 call a\nmid call b\nlast\n call c\n return\n",
                 {"sub1: a | b | c", "mid: b | c", "last: c"}},
        WalkCase{"ALabelAfterASkipContinuesTheSubroutine",
                 "sub1 call a\n return\n btfsc x,1\n; comment\nnext\n call b\n return\n",
                 {"sub1: a | b", "next: b"}},
        WalkCase{"CallsBeforeTheFirstLabelAreNotRecorded",
                 " call early\nsub1 call a\n return\n",
                 {"sub1: a"}},
        WalkCase{"DataAndMacroLabelsAreIgnored",
                 "x equ 1\nbuf res 2\nM macro\nin_body call q\n endm\nsub1 call a\n return\n",
                 {"sub1: a"}},
        WalkCase{"AMacroBodyCallInsideAnOpenSubroutineCountsForIt",
                 "sub1 call a\nM macro\n call q\n return\n endm\n call b\n",
                 {"sub1: a | q"}},
        WalkCase{"RepeatsAreRemovedAndLetterCaseCounts",
                 "sub1 call foo\n call FOO\n call foo\n rcall bar ,1\n return\n",
                 {"sub1: foo | FOO | bar"}},
        WalkCase{"SpecialLabelsInAnyCaseKeepTheirSpelling",
                 "LoPriIsr call a\n retfie\nhipriisr call b\n retfie\nintservice\n return\n"
                 "MAINLINE call c\n bra MAINLINE\n",
                 {"LoPriIsr: a", "hipriisr: b", "intservice:", "MAINLINE: c"},
                 3,
                 0,
                 1},
        WalkCase{"ASpecialNameInsideAnOpenSubroutineIsNotSpecial",
                 "sub1 call a\nmainline call b\n return\n",
                 {"sub1: a | b", "mainline: b"}},
        WalkCase{"AJumpToTheMainRoutinesOwnLabelDoesNotCloseIt",
                 "mainline call a\n goto mainline\nsub1 call b\n return\n",
                 {"mainline: a | b", "sub1: b"},
                 0},
        WalkCase{"MainEndingInReturnIsClosedByTheNextJumpBack",
                 "mainline call a\n return\nsub1 call b\nagain call c\n bra again\n"
                 "sub2 call d\n return\n",
                 {"mainline: a", "sub1: b | c", "again: c", "sub2: d"},
                 0}),
    [](const testing::TestParamInfo<WalkCase>& info) { return info.param.name; });

TEST(SubroutineWalkTest, MacroInvocationsAddTheMacrosCalleesWithArguments) {
  AnalysisFixture fixture;
  fixture.folder.Write("main.asm",
                       "blink macro led, other\n call Wait\n call led\n call other\n"
                       " endm\nsub1 blink Red\nmid BLINK x\n blink Green\n return\n");
  Subroutines subs = fixture.Analyze("main.asm").subs;
  // blink maps led to %0 and other to %1. blink Red gives Wait and Red, and other has no value.
  // BLINK x is not taken as blink. blink Green adds Green after a repeated Wait. So sub1 reads
  // Wait, Red, Green and mid reads Wait, Green.
  EXPECT_EQ(SubCallsText(subs),
            (std::vector<std::string>{"sub1: Wait | Red | Green", "mid: Wait | Green"}));
}

TEST(SubroutineWalkTest, StatusNamesEachFile) {
  AnalysisFixture fixture;
  fixture.folder.Write("defs.inc", "");
  fixture.folder.Write("main.asm", " include defs.inc\n");
  fixture.Analyze("main.asm");
  const auto& statuses = fixture.host.statuses;
  // The included file gets its own status line, which names main.asm and then defs.inc.
  EXPECT_NE(std::find(statuses.begin(), statuses.end(),
                      "  main.asm: Getting Subroutine Calls... (defs.inc)"),
            statuses.end());
}

TEST(SubroutineWalkTest, LabelsBeyond32767AreKept) {
  std::string source;
  // Each of the 40000 labels starts its own routine ending in return, so every list holds only x.
  for (int i = 0; i < 40000; ++i) source += "r" + std::to_string(i) + " call x\n return\n";
  AnalysisFixture fixture;
  fixture.folder.Write("main.asm", source);
  Subroutines subs = fixture.Analyze("main.asm").subs;
  // The count of 40000 is past 32767, and every label must still be kept.
  EXPECT_EQ(subs.labels.Count(), 40000);
  EXPECT_EQ(subs.SubCalls.Item(39999).Items(), std::vector<std::string>{"x"});
}

}  // namespace
}  // namespace plindo
