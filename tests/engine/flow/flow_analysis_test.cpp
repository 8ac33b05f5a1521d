#include "engine/flow/flow_analysis.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/support/analysis_fixture.h"
#include "tests/support/text_lines.h"

namespace plindo {
namespace {

const std::string kPic18 = " list p=18f452\n";

/// `count` lines: head + 0 + tail, head + 1 + tail, ...
std::string Numbered(const std::string& head, int count, const std::string& tail) {
  std::string lines;
  for (int i = 0; i < count; ++i) lines += head + std::to_string(i) + tail;
  return lines;
}

constexpr int kLevels = 14;

/// Invocations of LEVEL: r0 calls a0 and b0, which both jump on to r1 (and so run on into
/// its code, as no one calls it), and so on to done.
std::string Levels() {
  std::string lines;
  for (int i = 0; i < kLevels; ++i) {
    const std::string k = std::to_string(i);
    lines += " LEVEL r" + k + ", a" + k + ", b" + k + ", " +
             (i + 1 == kLevels ? "done" : "r" + std::to_string(i + 1)) + "\n";
  }
  return lines;
}

std::string TreeLine(int level, const std::string& name) {
  return ";" + std::string(1 + 2 * level, ' ') + name + "\n";
}

/// What b`i` calls, a`i+1` and b`i+1`, which the tree shows in full before it: by name alone
/// where they call others.
std::string ShownAgain(int i, int level) {
  if (i + 1 == kLevels) return "";
  const std::string k = std::to_string(i + 1);
  const std::string again = i + 2 == kLevels ? "" : " (see above)";
  return TreeLine(level, "a" + k + again) + TreeLine(level, "b" + k + again);
}

/// The tree below a`i`, which runs on into r`i+1`: a`i+1` in full, then b`i+1`.
std::string ShownInFull(int i, int level) {
  if (i + 1 == kLevels) return "";
  const std::string k = std::to_string(i + 1);
  return TreeLine(level, "a" + k) + ShownInFull(i + 1, level + 1) + TreeLine(level, "b" + k) +
         ShownAgain(i + 1, level + 1);
}

struct FlowCase {
  const char* name;
  std::string source;              // main.asm, after the processor line
  std::string hierarchy;           // the text out, without the stack line
  std::string stack;               // the stack line, without "; Stack: "
  std::string warning;             // a text one of the warnings holds ("" for none expected)
  std::string processor = kPic18;  // the first line of main.asm
};

class FlowAnalysisTest : public testing::TestWithParam<FlowCase> {};

TEST_P(FlowAnalysisTest, GivesTheTreeAndTheStackDepths) {
  AnalysisFixture fixture;
  fixture.settings.flow_analysis = true;
  fixture.settings.auto_update = false;
  fixture.folder.Write("main.asm", GetParam().processor + GetParam().source);
  const RunResult result = fixture.Run("main.asm");
  ASSERT_EQ(result.outcome, RunOutcome::kTextOut) << result.failure.reason;
  EXPECT_EQ(fixture.clipboard.text,
            WithTextLineEnds(GetParam().hierarchy + "; Stack: " + GetParam().stack + "\n"));
  std::string warnings;
  for (const Warning& warning : result.warnings) warnings += warning.message + "\n";
  if (GetParam().warning.empty()) {
    EXPECT_EQ(warnings, "");
  } else {
    EXPECT_NE(warnings.find(GetParam().warning), std::string::npos) << warnings;
  }
}

const std::string kPicAs18 = "#include <xc.inc>\n  PROCESSOR 18F452\n";

INSTANTIATE_TEST_SUITE_P(
    Sources, FlowAnalysisTest,
    testing::Values(
        // FNCALL adds the call the code does not show, marked, and a level; one the code shows
        // stays a call. FNROOT's routine is entered from outside, so its label is reached.
        FlowCase{"PicAsDeclaredCalls",
                 "psect code\nmainline:\n  call a\n  bra mainline\na:\n  return\nb:\n"
                 "  call c\n  return\nc:\n  return\nspare:\n  call c\n  return\n"
                 "  FNCALL mainline,a\n  FNCALL a,b\n  FNROOT spare\n",
                 "; mainline\n;   a\n;     fncall b\n;       c\n",
                 "mainline 3; worst case 3 of 31 (PIC18F452)", "", kPicAs18},
        FlowCase{"PicAsDeclaredCallOfALabelDefinedNowhere",
                 "psect code\nmainline:\n  call a\n  bra mainline\na:\n  return\n"
                 "  FNCALL mainline,elsewhere\n",
                 "; mainline\n;   a\n;   fncall elsewhere\n",
                 "mainline at least 1; worst case at least 1 of 31 (PIC18F452): 1 call of a "
                 "routine defined nowhere (elsewhere)",
                 "declared call of elsewhere, which is defined nowhere", kPicAs18},
        FlowCase{"MainAfterAnInterruptVectorStub",
                 " org 0\n goto mainline\n org 8\n goto isr\nisr call h\n retfie\n"
                 "mainline call a\n bra mainline\na return\nh return\n",
                 "; mainline\n;   a\n; isr\n;   h\n",
                 "mainline 1, isr 1; worst case 1 + 1 + 1 = 3 of 31 (PIC18F452)", ""},
        FlowCase{"ACallAfterAConditionalReturnCounts",
                 "mainline call a\n bra mainline\na btfss PORTB, 0\n return\n call b\n return\n"
                 "b return\n",
                 "; mainline\n;   a\n;     b\n", "mainline 2; worst case 2 of 31 (PIC18F452)", ""},
        FlowCase{"ALoopBackToTheMainLabelEndsIt",
                 "mainline call a\n bra mainline\nlater call b\n return\na return\nb return\n",
                 "; mainline\n;   a\n", "mainline 1; worst case 1 of 31 (PIC18F452)", ""},
        FlowCase{"AJumpTableAfterAWriteToPcl",
                 "mainline call table\n bra mainline\ntable rlncf WREG, W\n addwf PCL, F\n"
                 " bra one\n bra two\n retlw 0\none call x\n return\ntwo call y\n return\n"
                 "x return\ny return\n",
                 "; mainline\n;   table\n;     x\n;     y\n",
                 "mainline 2; worst case 2 of 31 (PIC18F452)", ""},
        FlowCase{"ATailCallIntoARoutineThatIsAlsoCalled",
                 "mainline call a\n call b\n bra mainline\na call c\n goto b\nb return\n"
                 "c return\n",
                 "; mainline\n;   a\n;     c\n;     goto b\n;   b\n",
                 "mainline 2; worst case 2 of 31 (PIC18F452)", ""},
        FlowCase{"TwoInterruptRoutinesShareTheirExit",
                 "mainline bra mainline\nhipriisr call h\n bra common\nlopriisr call l\n"
                 "common retfie\nh return\nl return\n",
                 "; mainline\n; lopriisr\n;   l\n; hipriisr\n;   h\n",
                 "mainline 0, lopriisr 1, hipriisr 1; worst case 0 + 1 + 1 + 1 + 1 = 4 of 31 "
                 "(PIC18F452)",
                 ""},
        FlowCase{"AMacroBranchesToItsLocalLabel",
                 "wait macro\n local again\nagain decfsz 0x20, F\n bra again\n call done\n endm\n"
                 "mainline wait\n wait\n bra mainline\ndone return\n",
                 "; mainline\n;   done\n", "mainline 1; worst case 1 of 31 (PIC18F452)", ""},
        FlowCase{"IfdefWithTheSymbolDefined",
                 "#define FAST\n#ifdef FAST\nmainline call quick\n#else\nmainline call slow\n"
                 "#endif\n bra mainline\nquick return\nslow return\n",
                 "; mainline\n;   quick\n", "mainline 1; worst case 1 of 31 (PIC18F452)", ""},
        FlowCase{"IfdefWithTheSymbolUndefined",
                 "#ifdef FAST\nmainline call quick\n#else\nmainline call slow\n#endif\n"
                 " bra mainline\nquick return\nslow return\n",
                 "; mainline\n;   slow\n", "mainline 1; worst case 1 of 31 (PIC18F452)", ""},
        FlowCase{"AnElifAfterATakenIfIsPassedOver",
                 "mainline\n if 1\n call a\n elif 2\n call b\n else\n call c\n endif\n"
                 " bra mainline\na return\nb return\nc return\n",
                 "; mainline\n;   a\n", "mainline 1; worst case 1 of 31 (PIC18F452)", ""},
        FlowCase{"AnElifIsTakenAfterAnIfNotTaken",
                 "mainline\n if 0\n call a\n elif 2\n call b\n else\n call c\n endif\n"
                 " bra mainline\na return\nb return\nc return\n",
                 "; mainline\n;   b\n", "mainline 1; worst case 1 of 31 (PIC18F452)", ""},
        FlowCase{"AnUndecidableConditionTakesBothBranches",
                 "mainline\n if OTHER > 2\n call a\n else\n call b\n endif\n bra mainline\n"
                 "a return\nb call c\n return\nc return\n",
                 "; mainline\n;   a\n;   b\n;     c\n",
                 "mainline 2; worst case 2 of 31 (PIC18F452)", "cannot be decided"},
        FlowCase{"BraPastATwoWordInstruction",
                 "mainline bra $+6\n call never\n call a\n bra mainline\na return\nnever return\n",
                 "; mainline\n;   a\n", "mainline 1; worst case 1 of 31 (PIC18F452)", ""},
        FlowCase{"RecursionClosedThroughATailJumpHasNoBound",
                 "mainline call a\n bra mainline\na call b\n return\nb goto a\n",
                 "; mainline\n;   a\n;     b\n;       goto a\n",
                 "mainline unbounded; worst case unbounded (recursion through a, b) of 31 "
                 "(PIC18F452): over the limit",
                 "recursion"},
        FlowCase{"ACycleOfTailJumpsAloneStaysBounded",
                 "mainline call s1\n call s2\n bra mainline\ns1 call w\n goto s2\ns2 call w\n"
                 " goto s1\nw return\n",
                 "; mainline\n;   s1\n;     w\n;     goto s2\n;       w\n;       goto s1\n"
                 ";   s2 (see above)\n",
                 "mainline 2; worst case 2 of 31 (PIC18F452)", ""},
        FlowCase{"FallingThroughIntoACalledLabelIsATailJump",
                 "mainline call a\n call b\n bra mainline\na call x\nb call y\n return\n"
                 "x return\ny return\n",
                 "; mainline\n;   a\n;     x\n;     goto b\n;       y\n;   b (see above)\n",
                 "mainline 2; worst case 2 of 31 (PIC18F452)", ""},
        // The walk meets the calls after `tail` first; among so many edges a sort that does
        // not settle ties put the fall-through into y before the call of x beside it.
        FlowCase{"ACallComesBeforeTheFallThroughAfterIt",
                 "mainline call y\n bra tail\nhead call x\ny call z\n return\ntail\n" +
                     Numbered(" call c", 14, "\n") + " bra head\n" +
                     Numbered("c", 14, " return\n") + "x return\nz return\n",
                 "; mainline\n;   y\n;     z\n;   x\n;   goto y (see above)\n" +
                     Numbered(";   c", 14, "\n"),
                 "mainline 2; worst case 2 of 31 (PIC18F452)", ""},
        FlowCase{"TheSingleLevelInterruptStacksOnce",
                 "mainline call a\n bra mainline\nintservice call a\n retfie\na call b\n return\n"
                 "b return\n",
                 "; mainline\n;   a\n;     b\n; intservice\n;   a\n;     b\n",
                 "mainline 2, intservice 2; worst case 2 + 1 + 2 = 5 of 31 (PIC18F452)", ""},
        FlowCase{"ACallOfALabelDefinedNowhere", "mainline call gone\n bra mainline\n",
                 "; mainline\n;   gone\n",
                 "mainline at least 1; worst case at least 1 of 31 (PIC18F452): 1 call of a "
                 "routine defined nowhere (gone)",
                 "defined nowhere"},
        FlowCase{"ADefineThatStandsForASkip",
                 "#define skpz btfss STATUS, Z\n org 0\nmainline\n rcall work\n bra mainline\n"
                 "work\n movf 0x20, W\n skpz\n return\n rcall leaf\n return\nleaf\n return\n",
                 "; mainline\n;   work\n;     leaf\n", "mainline 2; worst case 2 of 31 (PIC18F452)",
                 ""},
        FlowCase{"TheAssemblersOwnSkipsAndLongCalls",
                 " org 0\nmainline call work\n goto mainline\nwork movf 0x20, W\n skpnz\n return\n"
                 " lcall leaf\n b work\nleaf return\n",
                 "; mainline\n;   work\n;     leaf\n", "mainline 2; worst case 2 of 8 (PIC16F877)",
                 "", " list p=16f877\n"},
        FlowCase{"AnUnknownMnemonicIsWarnedOf",
                 "mainline rgoto away\n call a\n bra mainline\na return\n", "; mainline\n;   a\n",
                 "mainline at least 1; worst case at least 1 of 31 (PIC18F452): 1 unknown "
                 "instruction or macro (rgoto)",
                 "unknown instruction or macro 'rgoto'; read as one that does not change the flow"},
        FlowCase{"TheCodeAtAVectorIsItsRoutine",
                 " org 0\n goto mainline\n org 4\n call isr_work\n retfie\nisr_work\n call leaf\n"
                 " return\nleaf return\n org 0x100\nmainline\n call leaf\n goto mainline\n",
                 "; mainline\n;   leaf\n; @0x0004\n;   isr_work\n;     leaf\n",
                 "mainline 1, @0x0004 2; worst case 1 + 1 + 2 = 4 of 8 (PIC16F877)", "",
                 " list p=16f877\n"},
        FlowCase{"AnInterruptLabelBeforeItsOrgGivesWayToTheVectorsCode",
                 " org 0\n goto mainline\nhipriisr\n org 8\n call h\n retfie\nmainline call a\n"
                 " bra mainline\na return\nh return\n",
                 "; mainline\n;   a\n; @0x0008\n;   h\n",
                 "mainline 1, @0x0008 1; worst case 1 + 1 + 1 = 3 of 31 (PIC18F452)",
                 "label hipriisr names no code (an org follows it); the code at 0x0008 is used"},
        FlowCase{"InlineDataAfterACallIsPassedOver",
                 " org 0\nmainline\n rcall literal\n dw 0x1234\n rcall work\n bra mainline\n"
                 "literal\n movf TOSL, W\n addlw 2\n movwf TOSL\n return\nwork\n return\n",
                 "; mainline\n;   literal\n;   work\n",
                 "mainline at least 1; worst case at least 1 of 31 (PIC18F452): 1 change of the "
                 "return stack at run time (movwf)",
                 "data after a call of literal: the call is taken to return past it"},
        FlowCase{"CodeThatRunsIntoDataEndsThere",
                 "mainline call a\n bra mainline\na nop\n db 1, 2\n call b\n return\nb return\n",
                 "; mainline\n;   a\n", "mainline 1; worst case 1 of 31 (PIC18F452)",
                 "the code runs into data (db); the path ends here"},
        FlowCase{"ACallOfDataTakesOneLevel",
                 " org 0\nmainline\n call text\n bra mainline\ntext db \"hi\", 0\n", "; mainline\n",
                 "mainline 1; worst case 1 of 31 (PIC18F452)",
                 "call of data text: one level counted, nothing below it"},
        FlowCase{"AJumpToAnotherLabelOfARoutinesStart",
                 " org 0\nmainline\n rcall sender\n rcall part\n bra mainline\nsender\n"
                 " movf 0x20, W\n bnz other_name\n return\npart\nother_name\n rcall leaf\n return\n"
                 "leaf\n return\n",
                 "; mainline\n;   sender\n;     goto part\n;       leaf\n;   part (see above)\n",
                 "mainline 2; worst case 2 of 31 (PIC18F452)", ""},
        FlowCase{"ALabelOnAnOrgLineNamesTheCodeThere",
                 "Start   org     0\n movlw 8\n movwf 0x20\nclear_loop\n clrf 0x21\n"
                 " decfsz 0x20, F\n goto clear_loop\n call work\n goto Start\nwork return\n",
                 "; Start\n;   work\n", "Start 1; worst case 1 of 8 (PIC16F877)",
                 "main label mainline not found; the reset vector's target is used",
                 " list p=16f877\n"},
        FlowCase{"AComputedJumpWithoutATableEndsThePath",
                 " org 0\nmainline\n rcall jump_to\n bra mainline\njump_to\n movf 0x21, W\n"
                 " movwf PCLATH\n movf 0x20, W\n movwf PCL\nnot_reached\n rcall leaf\n return\n"
                 "leaf\n return\n",
                 "; mainline\n;   jump_to\n",
                 "mainline at least 1; worst case at least 1 of 31 (PIC18F452): 1 jump that "
                 "cannot be worked out (PCL)",
                 "computed jump with no table of goto, bra, retlw or return after it; the path "
                 "ends here"},
        FlowCase{"ACallOfAnAddressWithNoCode",
                 "os_entry equ 0x7000\n org 0\nmainline\n call os_entry\n bra mainline\n",
                 "; mainline\n;   os_entry\n",
                 "mainline at least 1; worst case at least 1 of 31 (PIC18F452): 1 call of a "
                 "routine defined nowhere (os_entry)",
                 "os_entry is 0x7000, where no code is placed"},
        FlowCase{"ACallOfAnAddressGoesToTheCodeThere",
                 "entry equ 0x100\n org 0\nmainline\n call entry\n bra mainline\n org 0x100\n"
                 "work call leaf\n return\nleaf return\n",
                 "; mainline\n;   work\n;     leaf\n", "mainline 2; worst case 2 of 31 (PIC18F452)",
                 ""},
        FlowCase{"ALocalLabelIsShownAsWritten",
                 "m macro\n local sub\n call sub\n return\nsub return\n endm\nmainline call a\n"
                 " bra mainline\na m\n",
                 "; mainline\n;   a\n;     sub (m, main.asm:6)\n",
                 "mainline 2; worst case 2 of 31 (PIC18F452)", ""},
        FlowCase{"ARelativeJumpIntoALabelledRun",
                 " org 0\nmainline\n rcall work\n bra mainline\nwork\n bra $+4\ntarget\n nop\n"
                 " movlw 1\n rcall leaf\n return\nleaf\n return\n",
                 "; mainline\n;   work\n;     leaf\n", "mainline 2; worst case 2 of 31 (PIC18F452)",
                 ""},
        FlowCase{"AMidRangePic10HasEightLevels",
                 " org 0\nmainline\n call one\n goto mainline\none call two\n return\n"
                 "two call three\n return\nthree return\n",
                 "; mainline\n;   one\n;     two\n;       three\n",
                 "mainline 3; worst case 3 of 8 (PIC10F322)", "", " list p=10f322\n"},
        // 14 levels of two callers each: every routine's subtree is shown once.
        FlowCase{"ARoutinesSubtreeIsShownOncePerRoot",
                 "LEVEL macro here, left, right, next\nhere rcall left\n rcall right\n return\n"
                 "left bra next\nright bra next\n endm\n org 0\nmainline\n rcall r0\n"
                 " bra mainline\n" +
                     Levels() + "done return\n",
                 "; mainline\n;   r0\n" + TreeLine(2, "a0") + ShownInFull(0, 3) +
                     TreeLine(2, "b0") + ShownAgain(0, 3),
                 "mainline 15; worst case 15 of 31 (PIC18F452)", ""},
        FlowCase{"ALocalLabelDefinedNowhereIsShownAsWritten",
                 "m macro\n local gone\n call gone\n endm\nmainline m\n bra mainline\n",
                 "; mainline\n;   gone (m, main.asm:4)\n",
                 "mainline at least 1; worst case at least 1 of 31 (PIC18F452): 1 call of a "
                 "routine defined nowhere (gone (m, main.asm:4))",
                 "call of gone (m, main.asm:4), which is defined nowhere"},
        // The figure rests on what the user states: the stack line says so, and each
        // statement is listed with the calls it was used for.
        FlowCase{"AFigureGivenTheUsersStatements",
                 "; plindo: assume uart_put depth 2\n; plindo: no-return fatal\n"
                 "; plindo: assume unused depth 9\nmainline call uart_put\n call uart_put\n"
                 " call fatal\n call never\nfatal bra fatal\nnever return\n",
                 "; mainline\n;   uart_put\n;   fatal\n",
                 "mainline 3; worst case 3 of 31 (PIC18F452) given uart_put depth 2 "
                 "(main.asm:2), fatal never returns (main.asm:3)\n"
                 "; Given: uart_put depth 2 (main.asm:2), for 2 calls: main.asm:5, main.asm:6\n"
                 "; Given: fatal never returns (main.asm:3), for 1 call: main.asm:7\n"
                 "; Given: unused depth 9 (main.asm:4), for no call",
                 "call of uart_put, which is defined nowhere"},
        // Re-assembled code calls by number: the page movlp sets makes it another routine,
        // not a recursion of the caller at that place of the first page.
        FlowCase{"ANumericCallIntoAnotherPageIsNoRecursion",
                 " org 0\nmainline movlp 0x08\n call 0x000\n goto mainline\n org 0x800\n"
                 "sub return\n",
                 "; mainline\n;   sub\n", "mainline 1; worst case 1 of 16 (PIC16F1829)", "",
                 " list p=16f1829\n"},
        FlowCase{"ANumericCallWhosePageIsNotSetIsALowerBound",
                 " org 0x800\nmainline call 0x10\n goto mainline\n org 0x10\nnear return\n"
                 " org 0x810\nfar call near\n return\n",
                 "; mainline\n;   far\n;     near\n",
                 "mainline at least 2; worst case at least 2 of 16 (PIC16F1829): 1 call or jump "
                 "whose page is not known (0x10)",
                 "its own page is taken: 0x0810", " list p=16f1829\n"},
        FlowCase{"AComputedCallMakesTheDepthALowerBound", "mainline callw\n bra mainline\n",
                 "; mainline\n",
                 "mainline at least 0; worst case at least 0 of 31 (PIC18F452): 1 change of the "
                 "return stack at run time (callw)",
                 "changes the return stack"},
        // The call only pushes the place after it, which the code reads and pops: no routine,
        // but the level it holds meanwhile counts.
        FlowCase{"ReadingTheProgramCounterIsNoCall",
                 " org 0\nmainline call where\n bra mainline\nwhere call $+4\n movf TOSL, W\n"
                 " pop\n return\n",
                 "; mainline\n;   where\n", "mainline 2; worst case 2 of 31 (PIC18F452)", ""},
        FlowCase{"AnOrgWorkedOutFromTheCodeBeforeIt",
                 " org 0\nmainline call table\n call far\n bra mainline\n"
                 " org ($ + 0xFF) & 0xFF00\ntable bra $+6\n call never\n call leaf\n return\n"
                 " org table + 0x100\nfar return\nleaf return\nnever return\n",
                 "; mainline\n;   table\n;     leaf\n;   far\n",
                 "mainline 2; worst case 2 of 31 (PIC18F452)", ""}),
    [](const testing::TestParamInfo<FlowCase>& info) { return info.param.name; });

TEST(FlowAnalysisTest, AWorstCaseOverTheLimitSaysSo) {
  AnalysisFixture fixture;
  fixture.settings.flow_analysis = true;
  fixture.settings.auto_update = false;
  fixture.folder.Write("main.asm",
                       " list p=10f200\nmainline call a\n goto mainline\na call b\n retlw 0\n"
                       "b call c\n retlw 0\nc retlw 0\n");
  ASSERT_EQ(fixture.Run("main.asm").outcome, RunOutcome::kTextOut);
  EXPECT_NE(fixture.clipboard.text.find(WithTextLineEnds(
                "; Stack: mainline 3; worst case 3 of 2 (PIC10F200): over the limit\n")),
            std::string::npos)
      << fixture.clipboard.text;
}

// The classic tree's limit of entries is no limit of the flow tree, which grows with the calls.
TEST(FlowAnalysisTest, ATreeOfManyCallsIsWhole) {
  AnalysisFixture fixture;
  fixture.settings.flow_analysis = true;
  fixture.settings.auto_update = false;
  const int count = 190;
  const std::string calls = Numbered(" call x", count, "\n");
  fixture.folder.Write("main.asm", kPic18 + "mainline\n" + Numbered(" call c", count, "\n") +
                                       " bra mainline\n" +
                                       Numbered("c", count, "\n" + calls + " return\n") +
                                       Numbered("x", count, " return\n"));
  const RunResult result = fixture.Run("main.asm");
  ASSERT_EQ(result.outcome, RunOutcome::kTextOut) << result.failure.reason;
  EXPECT_EQ(result.hierarchy.entries.size(), 1u + count + count * count);
}

// A line of a macro is read once for each expansion, but its warning is told once.
TEST(FlowAnalysisTest, AWarningOfAMacroLineIsToldOnce) {
  AnalysisFixture fixture;
  fixture.settings.flow_analysis = true;
  fixture.settings.auto_update = false;
  fixture.folder.Write("main.asm", kPic18 +
                                       "m macro\n bra $+100\n endm\nmainline call a\n"
                                       " call b\n bra mainline\na m\nb m\n");
  const RunResult result = fixture.Run("main.asm");
  ASSERT_EQ(result.outcome, RunOutcome::kTextOut);
  ASSERT_EQ(result.warnings.size(), 1u);
  EXPECT_EQ(result.warnings[0].message, "jump target $+100 cannot be worked out");
}

// The block of one analysis is replaced by the other's, and a second update changes nothing.
TEST(FlowAnalysisTest, UpdatesReplaceEachOthersBlocks) {
  AnalysisFixture fixture;
  const std::string source = "; program hierarchy\n" + kPic18 +
                             "mainline call a\n bra mainline\n"
                             "a return\n";
  fixture.folder.Write("main.asm", source);
  fixture.settings.flow_analysis = true;
  ASSERT_EQ(fixture.Run("main.asm").outcome, RunOutcome::kUpdated);
  const std::string flow = fixture.folder.Read("main.asm");
  EXPECT_EQ(flow,
            "; program hierarchy\n;\n; mainline\n;   a\n"
            "; Stack: mainline 1; worst case 1 of 31 (PIC18F452)\n;\n" +
                source.substr(20));
  ASSERT_EQ(fixture.Run("main.asm").outcome, RunOutcome::kUpdated);
  EXPECT_EQ(fixture.folder.Read("main.asm"), flow);
  fixture.settings.flow_analysis = false;
  ASSERT_EQ(fixture.Run("main.asm").outcome, RunOutcome::kUpdated);
  EXPECT_EQ(fixture.folder.Read("main.asm"),
            "; program hierarchy\n;\n; mainline\n;   a\n;\n" + source.substr(20));
}

TEST(FlowAnalysisTest, WithoutAMainLabelTheResetVectorNamesTheRoot) {
  AnalysisFixture fixture;
  fixture.settings.flow_analysis = true;
  fixture.settings.auto_update = false;
  fixture.folder.Write("main.asm",
                       kPic18 + " org 0\n bra start\nstart call a\n bra start\na return\n");
  const RunResult result = fixture.Run("main.asm");
  ASSERT_EQ(result.outcome, RunOutcome::kTextOut);
  EXPECT_TRUE(fixture.clipboard.text.starts_with(WithTextLineEnds("; start\n;   a\n; Stack")))
      << fixture.clipboard.text;
  fixture.folder.Write("main.asm", kPic18 + "start call a\n bra start\na return\n");
  EXPECT_EQ(fixture.Run("main.asm").outcome, RunOutcome::kMainNotFound);
}

// The lines a condition leaves out are the text's own; a macro's body, which each expansion
// reads afresh, is left to the lines that invoke it.
TEST(FlowAnalysisTest, KnowsTheLinesAConditionLeavesOut) {
  AnalysisFixture fixture;
  fixture.folder.Write("main.asm", kPic18 +
                                       "pick macro\n ifdef FAST\n nop\n endif\n endm\n"
                                       "mainline pick\n ifdef FAST\n call quick\n else\n"
                                       " call slow\n endif\n bra mainline\nquick return\n"
                                       "slow return\n");
  const FlowAnalysis analysis = AnalyzeFlow(fixture.ctx, fixture.folder / "main.asm");
  const int first = static_cast<int>(std::count(kPic18.begin(), kPic18.end(), '\n'));
  EXPECT_EQ(analysis.inactive_lines, (std::vector<FlowSite>{{0, first + 8}}));
}

struct CandidatesCase {
  const char* name;
  std::string source;  // main.asm, after the processor line; without a main label
  std::vector<std::string> candidates;
};

class EntryCandidatesTest : public testing::TestWithParam<CandidatesCase> {};

// Labels that no other routine calls, jumps or runs on into, and whose code calls others.
TEST_P(EntryCandidatesTest, ListsLabelsThatLookLikeEntryPoints) {
  AnalysisFixture fixture;
  fixture.settings.flow_analysis = true;
  fixture.folder.Write("main.asm", kPic18 + GetParam().source);
  const RunResult result = fixture.Run("main.asm");
  ASSERT_EQ(result.outcome, RunOutcome::kMainNotFound);
  EXPECT_EQ(result.entry_candidates, GetParam().candidates);
  for (const Warning& warning : result.warnings) EXPECT_EQ(warning.kind, "label");
}

INSTANTIATE_TEST_SUITE_P(
    Sources, EntryCandidatesTest,
    testing::Values(
        CandidatesCase{"ALoopBackToItsOwnLabel", "start call a\n bra start\na return\n", {"start"}},
        CandidatesCase{"ALabelThatRunsOnIntoItsLoop",
                       "start clrf 0x10\nloop call a\n bra loop\nisr call b\n retfie\n"
                       "a return\nb return\nidle nop\n return\n",
                       {"start", "isr"}},
        CandidatesCase{"ALabelReachedByAJumpIsNone",
                       "begin goto work\nwork call a\n return\na call gone\n return\n",
                       {"begin"}},
        CandidatesCase{"AtMostFive",
                       Numbered("e", 7, " call x\n return\n") + "x return\n",
                       {"e0", "e1", "e2", "e3", "e4"}}),
    [](const testing::TestParamInfo<CandidatesCase>& info) { return info.param.name; });

}  // namespace
}  // namespace plindo
