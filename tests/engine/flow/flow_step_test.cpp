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
  if (step.no_return >= 0) text += "; no-return";
  if (step.page_guessed) text += "; page guessed";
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
        // On the mid-range cores a number alone takes its page from PCLATH, as the code
        // before the call sets it.
        StepCase{"MovlpChoosesThePageOfANumericCall",
                 " list p=16f1829\n org 0\n movlp 0x08\n call 0x10\n goto $\n org 0x10\n"
                 "near return\n org 0x810\nfar return\n",
                 4, "next 5; call far"},
        StepCase{"BitsOfPclathChooseThePage",
                 " list p=16f877a\n org 0\n bsf PCLATH, 4\n bcf PCLATH, 3\n call 0x10\n"
                 " goto $\n org 0x10\nnear return\n org 0x1010\nfar return\n",
                 5, "next 6; call far"},
        StepCase{"ACallOnTheWayKeepsThePage",
                 " list p=16f1829\n org 0\n movlp 0x08\n call 0x10\n call 0x10\n goto $\n"
                 " org 0x10\nnear return\n org 0x810\nfar return\n",
                 5, "next 6; call far"},
        StepCase{"ALabelNamesItsOwnPage",
                 " list p=16f1829\n org 0\n movlp 0x08\n call near\n goto $\n org 0x10\n"
                 "near return\n org 0x810\nfar return\n",
                 4, "next 5; call near"},
        StepCase{"WithAllCodeInOnePageThereIsNoPageToChoose",
                 " list p=16f877a\n org 0\n call 0x10\n goto $\n org 0x10\nnear return\n", 3,
                 "next 4; call near"},
        StepCase{"WithoutThePageSetTheCallsOwnPageIsTaken",
                 " list p=16f877a\n org 0x800\n call 0x10\n goto $\n org 0x10\nnear return\n"
                 " org 0x810\nfar return\n",
                 3, "next 4; call far; page guessed"},
        StepCase{"AWriteASkipMayPassOverLeavesThePageOpen",
                 " list p=16f877a\n org 0\n btfss STATUS, Z\n bsf PCLATH, 3\n call 0x10\n"
                 " goto $\n org 0x10\nnear return\n org 0x810\nfar return\n",
                 5, "next 6; call near; page guessed"},
        StepCase{"APic18TargetHasNoPage",
                 " list p=18f452\n org 0\n call 0x10\n bra $\n org 0x10\nnear return\n"
                 " org 0x810\nfar return\n",
                 3, "next 4; call near"},
        // banksel and its kin place as many words as the part's banks and pages need.
        StepCase{"AJumpOverABankselOfTwoWords",
                 " list p=16f877a\n org 0\n goto $+3\n banksel 0x80\n nop\n return\n", 3, "next 5"},
        StepCase{"APageselOfNoWordOnAPartOfOnePage",
                 " list p=16f84a\n org 0\n goto $+2\n pagesel there\n nop\nthere return\n", 3,
                 "next 6"},
        StepCase{"APic18BankselIsOneWord",
                 " list p=18f452\n org 0\n bra $+4\n banksel 0x100\n nop\n return\n", 3, "next 5"},
        // The user states that these never return: what follows their call is not code.
        StepCase{"ACallOfANoReturnRoutineEndsThere",
                 " list p=18f452\n; plindo: no-return fatal\n call fatal\n db 1\n"
                 "fatal goto fatal\n",
                 3, "next; call fatal; no-return"},
        StepCase{"ANoReturnRoutineDefinedNowhere",
                 " list p=18f452\n call HALT\n nop\n; plindo: no-return halt\n", 2,
                 "next; unknown; no-return"},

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
