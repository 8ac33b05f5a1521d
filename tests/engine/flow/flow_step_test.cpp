#include "engine/flow/flow_step.h"

#include <gtest/gtest.h>

#include "engine/flow/flow_program.h"
#include "tests/support/analysis_fixture.h"

namespace plindo {
namespace {

struct StepCase {
  const char* name;
  std::string source;  // main.asm, the processor line first
  int32_t line;        // the line of the statement whose step is looked at
  std::string step;    // its successors by line ("end" past the last), then what it calls
};

/// "next 3 5; call leaf": where the step goes on, by the line of each statement, and the
/// label it calls; "unknown" when it names a label that exists nowhere, "table" for a jump
/// into the entries that follow.
std::string Describe(const FlowProgram& program, const Step& step) {
  std::string text = "next";
  for (int32_t next : step.next) {
    if (next == kNowhere) continue;
    text += " ";
    text += next >= static_cast<int32_t>(program.statements.size())
                ? "end"
                : std::to_string(program.statements[next].line);
  }
  if (step.call != kNowhere) text += "; call " + std::string(program.statements[step.call].Name());
  if (step.unknown) text += "; unknown";
  if (step.jump_table) text += "; table";
  return text;
}

class FlowStepTest : public testing::TestWithParam<StepCase> {};

TEST_P(FlowStepTest, GivesTheSuccessorsAndTheCall) {
  AnalysisFixture fixture;
  fixture.folder.Write("main.asm", GetParam().source);
  const FlowProgram program = ReadFlowProgram(fixture.ctx, fixture.folder / "main.asm");
  FlowSteps steps(fixture.ctx, program);
  int32_t statement = kNowhere;
  for (int32_t i = 0; i < static_cast<int32_t>(program.statements.size()); ++i) {
    const FlowStatement& s = program.statements[i];
    if (s.line == GetParam().line && s.kind == FlowStatement::Kind::kInstruction) {
      statement = i;
      break;
    }
  }
  ASSERT_NE(statement, kNowhere);
  EXPECT_EQ(Describe(program, steps.StepOf(statement)), GetParam().step);
}

INSTANTIATE_TEST_SUITE_P(
    Statements, FlowStepTest,
    testing::Values(
        StepCase{"ACallGoesOnAfterIt", " list p=18f452\n call leaf\n nop\nleaf return\n", 2,
                 "next 3; call leaf"},
        StepCase{"AGotoOnlyJumps", " list p=18f452\n goto there\n nop\nthere return\n", 2,
                 "next 4"},
        StepCase{"AConditionalBranchGoesBothWays",
                 " list p=18f452\n bnz there\n nop\nthere return\n", 2, "next 3 4"},
        StepCase{"ASkipPassesOverOneInstruction",
                 " list p=18f452\n btfss 0x20, 0\n call far\n nop\nfar return\n", 2, "next 3 4"},
        StepCase{"AReturnEnds", " list p=18f452\n return\n", 2, "next"},
        StepCase{"AJumpToALabelDefinedNowhere", " list p=18f452\n goto gone\n", 2, "next; unknown"},
        StepCase{"AWriteToPclJumpsIntoTheTable",
                 " list p=18f452\n addwf PCL, F\n bra one\n bra two\none return\ntwo return\n", 2,
                 "next; table"},
        // goto takes two words on PIC18: the bra after it stands at 4, and $-4 is the goto.
        StepCase{"ARelativeTargetCountsAGotoAsTwoWords",
                 " list p=18f452\nhere goto here\n bra $-4\n", 3, "next 2"},
        StepCase{"ARelativeTargetOnAMidRangeCore", " list p=16f877\nhere goto here\n goto $-1\n", 3,
                 "next 2"}),
    [](const testing::TestParamInfo<StepCase>& info) { return info.param.name; });

}  // namespace
}  // namespace plindo
