#include <gtest/gtest.h>

#include "engine/common/text.h"
#include "engine/run/process_file.h"
#include "tests/support/analysis_fixture.h"
#include "tests/support/text_lines.h"

namespace plindo {
namespace {

// Two modules, each with a routine of its own called wait; delay is the one the linker
// joins them by.
const std::string kMain =
    " list p=18f452\n"
    " extern delay\n"
    "mainline call wait\n"
    " call delay\n"
    " bra mainline\n"
    "wait call ready\n"
    " return\n"
    "ready return\n";
const std::string kDelay =
    " list p=18f452\n"
    " global delay\n"
    "delay call wait\n"
    " return\n"
    "wait call tick\n"
    " return\n"
    "tick return\n";

class ModulesTest : public testing::Test {
 protected:
  ModulesTest() { fixture.settings.auto_update = false; }

  RunResult Run(bool flow) {
    fixture.settings.flow_analysis = flow;
    return fixture.Run("main.asm");
  }

  std::string Warnings(const RunResult& result) const {
    std::string text;
    for (const Warning& warning : result.warnings) text += warning.message + "\n";
    return text;
  }

  AnalysisFixture fixture;
};

TEST_F(ModulesTest, FlowAnalysisCallsEachModulesOwnLabelAndTheGlobalOne) {
  fixture.folder.Write("main.asm", kMain);
  fixture.settings.modules = {fixture.folder.Write("delay.asm", kDelay)};
  const RunResult result = Run(true);
  ASSERT_EQ(result.outcome, RunOutcome::kTextOut) << result.failure.reason;
  EXPECT_EQ(
      fixture.clipboard.text,
      WithTextLineEnds("; mainline\n;   wait\n;     ready\n;   delay\n;     wait\n;       tick\n"
                       "; Stack: mainline 3; worst case 3 of 31 (PIC18F452)\n"));
  EXPECT_EQ(Warnings(result), "");
  const FlowGraph& graph = result.flow->graph;
  std::vector<std::string> waits;
  for (const FlowRoutine& routine : graph.routines) {
    if (routine.name == "wait") waits.push_back(BareName(result.flow->files[routine.file]));
  }
  EXPECT_EQ(waits, (std::vector<std::string>{"main.asm", "delay.asm"}));
}

TEST_F(ModulesTest, FlowAnalysisSeesNoLabelAnotherModuleKeepsToItself) {
  fixture.folder.Write("main.asm", kMain);
  std::string hidden = kDelay;
  hidden.replace(hidden.find(" global delay\n"), 14, "");
  fixture.settings.modules = {fixture.folder.Write("delay.asm", hidden)};
  const RunResult result = Run(true);
  ASSERT_EQ(result.outcome, RunOutcome::kTextOut) << result.failure.reason;
  EXPECT_NE(Warnings(result).find("call of delay, which is defined nowhere"), std::string::npos)
      << Warnings(result);
}

TEST_F(ModulesTest, FlowAnalysisReadsEachModuleAfresh) {
  // The include's guard and macro hold in each module, as each is assembled apart; the
  // symbols of the settings hold in each too.
  fixture.folder.Write("defs.inc",
                       " ifndef DEFS_INC\n#define DEFS_INC\npause macro\n ifdef FAST\n call quick\n"
                       " else\n call slow\n endif\n endm\n endif\n");
  fixture.folder.Write("main.asm",
                       " list p=18f452, r=dec\n #include defs.inc\n extern delay\nmainline pause\n"
                       " call delay\n bra mainline\nquick return\nslow return\n");
  fixture.settings.modules = {fixture.folder.Write(
      "delay.asm",
      " #include defs.inc\n global delay\ndelay pause\n return\nquick return\nslow return\n")};
  fixture.settings.defines = {"FAST"};
  const RunResult result = Run(true);
  ASSERT_EQ(result.outcome, RunOutcome::kTextOut) << result.failure.reason;
  EXPECT_EQ(fixture.clipboard.text,
            WithTextLineEnds("; mainline\n;   quick\n;   delay\n;     quick\n"
                             "; Stack: mainline 2; worst case 2 of 31 (PIC18F452)\n"));
  EXPECT_EQ(Warnings(result), "");
}

TEST_F(ModulesTest, ClassicAnalysisQueuesModulesAfterTheChosenFileAndItsIncludes) {
  fixture.folder.Write("main.asm", "mainline call init\n bra mainline\n include main.inc\n");
  fixture.folder.Write("main.inc", "init return\n");
  fixture.folder.Write("uart.inc", "send call wait\n return\n");
  fixture.settings.modules = {
      fixture.folder.Write("uart.asm", " include uart.inc\n return\nwait return\n"),
      fixture.folder / "main.inc",
      fixture.folder.Write("isr.asm", "hipriisr call send\n retfie\n")};
  const CallAnalysis analysis = fixture.Analyze("main.asm");
  EXPECT_EQ(analysis.files.paths.Entries(),
            (std::vector<std::string>{fixture.folder / "main.asm", fixture.folder / "main.inc",
                                      fixture.folder / "uart.asm", fixture.folder / "uart.inc",
                                      fixture.folder / "isr.asm"}));
  const RunResult result = Run(false);
  ASSERT_EQ(result.outcome, RunOutcome::kTextOut) << result.failure.reason;
  EXPECT_EQ(fixture.clipboard.text,
            WithTextLineEnds("; mainline\n;   init\n; hipriisr\n;   send\n;     wait\n"));
}

TEST_F(ModulesTest, OnlyTheChosenFilesMarkerCounts) {
  fixture.settings.auto_update = true;
  fixture.folder.Write("main.asm", kMain);
  const std::string marked = "; program hierarchy\n" + kDelay;
  fixture.settings.modules = {fixture.folder.Write("delay.asm", marked)};
  for (bool flow : {false, true}) {
    const RunResult result = Run(flow);
    EXPECT_EQ(result.outcome, RunOutcome::kTextOut) << flow;
    EXPECT_FALSE(result.marker);
  }
  EXPECT_EQ(fixture.folder.Read("delay.asm"), marked);
  EXPECT_EQ(fixture.folder.Read("main.asm"), kMain);
}

TEST_F(ModulesTest, AModuleThatCannotBeReadEndsTheRunNamingIt) {
  fixture.folder.Write("main.asm", kMain);
  fixture.settings.modules = {fixture.folder / "gone.asm"};
  for (bool flow : {false, true}) {
    const RunResult result = Run(flow);
    EXPECT_EQ(result.outcome, RunOutcome::kFailed) << flow;
    EXPECT_NE(result.failure.reason.find(fixture.folder / "gone.asm"), std::string::npos)
        << result.failure.reason;
  }
}

}  // namespace
}  // namespace plindo
