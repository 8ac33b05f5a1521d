/*
 * Runs a two-module pic-as program through the whole analysis and compares the call tree it copies
 * to the clipboard, in the flow and the default analysis. The fixture writes main.S, options.inc
 * and the module util.S once per test. Run sets the analysis mode before each run, so a test may
 * run more than once on one fixture. Tests that vary the program edit a copy of kMain by string
 * search and write it back before calling Run, which always reads main.S.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/run/process_file.h"
#include "tests/support/analysis_fixture.h"
#include "tests/support/text_lines.h"

namespace plindo {
namespace {

// A program of two pic-as modules that uses what the dialect adds to MPASM.
const std::string kMain =
    "// main.S\n"
    "#include <xc.inc>\n"
    "    PROCESSOR 18F45K22\n"
    "    GLOBAL blink, wait_ms   // wait_ms is util.S's\n"
    "    EXTRN settle\n"
    "    LIMIT EQU 10\n"
    "#include \"options.inc\"\n"
    "#define CALL_OF(f) \\\n"
    "                 call f\n"
    "STEPS MACRO names\n"
    "  LOCAL again\n"
    "again:\n"
    "  IRPC n,names\n"
    "    call step_&n\n"
    "  ENDM\n"
    "  ENDM\n"
    "psect udata_acs\n"
    "count: DS 1\n"
    "psect resetVec,class=CODE,reloc=2\n"
    "resetVec:\n"
    "    goto main\n"
    "psect intVecHi,class=CODE,reloc=2\n"
    "    goto isr_high\n"
    "psect code\n"
    "/*  call retired\n"
    "    call retired_too */\n"
    "main:\n"
    "    FCALL setup\n"
    "loop:\n"
    "    STEPS ab\n"
    "#if FAST\n"
    "    CALL_OF(blink)\n"
    "#else\n"
    "    call slow_blink\n"
    "#endif\n"
    "    bra loop\n"
    "setup:\n"
    "    FNCALL setup,settle\n"
    "    SIGNAT setup,89\n"
    "    call settle\n"
    "    return\n"
    "step_a: return\n"
    "step_b: LJMP blink\n"
    "blink:\n"
    "    return\n"
    "isr_high:\n"
    "    call wait_ms\n"
    "    retfie f\n"
    "    END resetVec\n";
// The only definition options.inc gives: with FAST at 1 the #if FAST branch of kMain is kept, so
// main reaches blink through CALL_OF and slow_blink is never called.
const std::string kOptions = "#define FAST 1\n";
// Given as a module, so wait_ms and settle, which main.S calls, come from here; wait_ms adds inner
// below it in each expected tree.
const std::string kUtil =
    "#include <xc.inc>\n"
    "    GLOBAL wait_ms, settle\n"
    "psect code\n"
    "wait_ms:\n"
    "    REPT 2\n"
    "      nop\n"
    "    ENDM\n"
    "    call inner\n"
    "    return\n"
    "inner: return\n"
    "settle: return\n"
    "    END\n";

// The default analysis reads a repeat block once, as it is written.
const std::string kDefaultTree =
    "; main\n;   setup\n;     settle\n;   step_&n\n;   blink\n"
    "; isr_high\n;   wait_ms\n;     inner\n";

class PicAsProgramTest : public testing::Test {
 protected:
  // With these labels, main and isr_high head the two trees, and with AutoUpdate off the tests
  // expect the result as text on the clipboard rather than written into main.S.
  PicAsProgramTest() {
    fixture.settings.bAutoUpdate = false;
    fixture.settings.sMainLabel = "main";
    fixture.settings.sIntHighLabel = "isr_high";
    fixture.folder.Write("main.S", kMain);
    fixture.folder.Write("options.inc", kOptions);
    // Write returns the path it wrote, and that path becomes the module list.
    fixture.settings.modules = {fixture.folder.Write("util.S", kUtil)};
  }

  // Only the mode changes between runs; files and labels stay as the constructor and the test left
  // them.
  RunResult Run(bool flow) {
    fixture.settings.bFlowAnalysis = flow;
    fixture.ctx.sFName = "main.S";
    return fixture.Run("main.S");
  }

  AnalysisFixture fixture;
};

// IRPC over ab yields the calls to step_a and step_b, and step_b's LJMP shows as a goto under it;
// the stack line gives main 2 and isr_high 2 with a worst case of 5.
TEST_F(PicAsProgramTest, FlowAnalysisReadsEveryConstructOfTheDialect) {
  const RunResult result = Run(true);
  ASSERT_EQ(result.outcome, RunOutcome::kTextOut) << result.failure.reason;
  EXPECT_EQ(fixture.clipboard.text,
            WithTextLineEnds("; main\n;   setup\n;     settle\n;   step_a\n;   step_b\n"
                             ";     goto blink\n;   blink\n; isr_high\n;   wait_ms\n;     inner\n"
                             "; Stack: main 2, isr_high 2; worst case 2 + 1 + 2 = 5 of 31 "
                             "(PIC18F45K22)\n"));
  // Each warning is its own failure, so every construct of the program must be read without one.
  for (const Warning& warning : result.warnings) ADD_FAILURE() << warning.message;
}

// The default analysis reads the macro body as written, so its call shows as step_&n and neither
// step_a, step_b nor the goto appear; on failure the entry candidates are printed.
TEST_F(PicAsProgramTest, DefaultAnalysisReadsTheSameRoutines) {
  const RunResult result = Run(false);
  ASSERT_EQ(result.outcome, RunOutcome::kTextOut)
      << result.failure.reason << testing::PrintToString(result.entry_candidates);
  EXPECT_EQ(fixture.clipboard.text, WithTextLineEnds(kDefaultTree));
}

TEST_F(PicAsProgramTest, AnIncludeReadAgainGivesItsDefinitionsAgain) {
  // The second #include of options.inc, and of fast.inc within it, defines FAST once more.
  std::string main = kMain;
  const std::string include = "#include \"options.inc\"\n";
  // The #undef and a second include go right after the first include line, so FAST is undefined
  // and must be defined again by options.inc through fast.inc for blink to stay in the tree.
  main.insert(main.find(include) + include.size(), "#undef FAST\n" + include);
  fixture.folder.Write("main.S", main);
  fixture.folder.Write("options.inc", "#include \"fast.inc\"\n");
  fixture.folder.Write("fast.inc", kOptions);
  const RunResult result = Run(false);
  ASSERT_EQ(result.outcome, RunOutcome::kTextOut) << result.failure.reason;
  EXPECT_EQ(fixture.clipboard.text, WithTextLineEnds(kDefaultTree));
}

TEST_F(PicAsProgramTest, BothAnalysesReadAnIncludeAMacroNames) {
  // Without options.inc, FAST is 0 and main calls slow_blink instead of blink.
  std::string main = kMain;
  const std::string include = "#include \"options.inc\"\n";
  // The file name now comes from expanding OPTIONS, so the include line holds no literal path.
  main.replace(main.find(include), include.size(),
               "#define OPTIONS \"options.inc\"\n#include OPTIONS\n");
  fixture.folder.Write("main.S", main);
  for (bool flow : {false, true}) {
    const RunResult result = Run(flow);
    ASSERT_EQ(result.outcome, RunOutcome::kTextOut) << result.failure.reason;
    // Both checks hold in each analysis: blink is a callee and slow_blink is absent.
    EXPECT_NE(fixture.clipboard.text.find(";   blink"), std::string::npos) << flow;
    EXPECT_EQ(fixture.clipboard.text.find("slow_blink"), std::string::npos) << flow;
  }
}

TEST_F(PicAsProgramTest, ARunReadsTheFilesAsTheyAreNow) {
  // The lines a run keeps of each file are not those of the next run on the same context.
  ASSERT_EQ(Run(false).outcome, RunOutcome::kTextOut);
  std::string main = kMain;
  // 16 is the length of the replaced line: four spaces, FCALL, a space, setup and the line end,
  // the same length as the replacement.
  main.replace(main.find("    FCALL setup\n"), 16, "    FCALL blink\n");
  fixture.folder.Write("main.S", main);
  const RunResult result = Run(false);
  ASSERT_EQ(result.outcome, RunOutcome::kTextOut) << result.failure.reason;
  // No setup anywhere means the second run read main.S anew, where main no longer calls setup.
  EXPECT_EQ(fixture.clipboard.text.find("setup"), std::string::npos) << fixture.clipboard.text;
}

// A repeat block in a macro holds its calls as the block does once.
TEST_F(PicAsProgramTest, DefaultAnalysisReadsARepeatBlockInAMacro) {
  std::string main = kMain;
  main.replace(main.find("    FCALL setup\n"), 16, "    TWICE setup\n");
  // TWICE is inserted before STEPS MACRO, so it is defined before main uses it; the tree must
  // still equal kDefaultTree, with setup and settle listed once.
  main.insert(main.find("STEPS MACRO"), "TWICE MACRO f\n  REPT 2\n    call f\n  ENDM\n  ENDM\n");
  fixture.folder.Write("main.S", main);
  const RunResult result = Run(false);
  ASSERT_EQ(result.outcome, RunOutcome::kTextOut) << result.failure.reason;
  EXPECT_EQ(fixture.clipboard.text, WithTextLineEnds(kDefaultTree));
}

TEST_F(PicAsProgramTest, EndsLabelIsTheEntryWithoutAMainLabel) {
  // kMain has no label mainline, so the entry must come from the label END names, resetVec.
  fixture.settings.sMainLabel = "mainline";
  // The flow analysis follows the reset vector's jump; the default analysis, which reads
  // routines from labels, starts where the jump leads.
  for (const auto& [flow, first] :
       {std::pair{true, "; resetVec\n;   setup\n"}, std::pair{false, "; main\n;   setup\n"}}) {
    const RunResult result = Run(flow);
    ASSERT_EQ(result.outcome, RunOutcome::kTextOut) << flow << " " << result.failure.reason;
    EXPECT_TRUE(fixture.clipboard.text.starts_with(WithTextLineEnds(first)))
        << fixture.clipboard.text;
  }
}

TEST_F(PicAsProgramTest, AGlobalImportDoesNotHideTheLabelOfALaterModule) {
  // main.S declares wait_ms GLOBAL before util.S, which defines it, is read.
  const RunResult result = Run(true);
  // The flow result must exist before its graph is read.
  ASSERT_TRUE(result.flow);
  bool found = false;
  for (const FlowRoutine& routine : result.flow->graph.routines) {
    // The last routine named wait_ms decides, and it must have a start of 0 or more.
    if (routine.name == "wait_ms") found = routine.start >= 0;
  }
  EXPECT_TRUE(found);
}

TEST_F(PicAsProgramTest, TheDialectOptionWinsOverTheGuess) {
  // The pic-as source is read as MPASM, so at least one warning must name an unknown instruction.
  fixture.settings.dialect = "mpasm";
  const RunResult result = Run(true);
  bool unknown = false;
  for (const Warning& warning : result.warnings) {
    unknown = unknown || warning.message.find("unknown instruction") != std::string::npos;
  }
  EXPECT_TRUE(unknown);
}

}  // namespace
}  // namespace plindo
