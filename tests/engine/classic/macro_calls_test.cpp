/*
 * Tests GetMacroCalls, which runs after FirstPass on the files and macros that pass found and
 * fills each macro's body list. An item is one of three things: a callee of call or rcall, %N for
 * the Nth parameter counted from 0, or an invocation written as & with the macro name and its
 * arguments. MacroCallsText prints each macro as its name, a colon and its items joined by bars.
 * macro and endm lines that fall out of step raise MacroOrderError.
 */
#include "engine/classic/macro_calls.h"

#include <gtest/gtest.h>

#include "engine/classic/first_pass.h"
#include "engine/common/errors.h"
#include "tests/support/analysis_fixture.h"
#include "tests/support/analysis_text.h"

namespace plindo {
namespace {

// delayms maps count to %0 and target to %1, so its body gives Wait and %1, and movlw adds
// nothing. outer maps dest to %0 and gives &delayms 5 %0 followed by %0.
const char kDelayOuter[] =
    "delayms  macro  count, target\n"
    "         call   Wait\n"
    "         rcall  target\n"
    "         movlw  count\n"
    "         endm\n"
    "outer    macro  dest\n"
    "         delayms 5, dest\n"
    "         call   dest\n"
    "         endm\n";

std::vector<std::string> MacroCallsOf(AnalysisFixture& fixture, const std::string& source) {
  fixture.folder.Write("main.asm", source);
  FirstPassResult first = FirstPass(fixture.ctx, fixture.folder / "main.asm");
  // The lists read by MacroCallsText exist only after GetMacroCalls has filled first.macros.
  GetMacroCalls(fixture.ctx, first.files, first.macros);
  return MacroCallsText(first.macros);
}

struct BodyCase {
  const char* name;
  std::string source;
  std::vector<std::string> macro_calls;
};

class GetMacroCallsTest : public testing::TestWithParam<BodyCase> {};

TEST_P(GetMacroCallsTest, RecordsCallsAndInvocationsOfEachBody) {
  AnalysisFixture fixture;
  EXPECT_EQ(MacroCallsOf(fixture, GetParam().source), GetParam().macro_calls);
}

// In CaseOfMnemonicsAndNames, CALL counts as a call, but target does not match the parameter
// Target and M is not taken for m. Names and parameters are therefore compared with their case.
// With the parameters a, b, b the name b resolves to the first b, which is %1, and the operand
// after the comma is ignored.
INSTANTIATE_TEST_SUITE_P(
    Bodies, GetMacroCallsTest,
    testing::Values(
        BodyCase{"DelayOuter", kDelayOuter, {"delayms: Wait | %1", "outer: &delayms 5 %0 | %0"}},
        BodyCase{"CaseOfMnemonicsAndNames",
                 "m macro Target\n CALL Wait\n call wait\n call target\n M x\n endm\n",
                 {"m: Wait | wait | target"}},
        BodyCase{"SecondOperandIgnoredFirstParameterWins",
                 "m macro a, b, b\n call b, 1\n endm\n",
                 {"m: %1"}},
        BodyCase{"LiteralArgumentsAndLaterDefinitions",
                 "a macro\n b 1, 2\n b\n endm\nb macro x, y\n endm\n",
                 {"a: &b 1 2 | &b", "b:"}},
        BodyCase{"LabelledBodyLinesAndLabelsAlone",
                 "m macro\nhere call x\nthere\n goto y\n endm\n",
                 {"m: x"}},
        BodyCase{"NothingOutsideBodies", " call x\nm macro\n endm\n call y\n", {"m:"}},
        BodyCase{"SelfInvocationRecorded", "m macro p\n m p\n endm\n", {"m: &m %0"}},
        BodyCase{"CallWithoutOperandRecordsNothing", "m macro\n call\n endm\n", {"m:"}}),
    [](const testing::TestParamInfo<BodyCase>& info) { return info.param.name; });

struct OrderCase {
  const char* name;
  std::vector<std::pair<std::string, std::string>> files;  // main.asm first
  std::string where;                                       // file:line of the failure
};

class IncorrectMacroTest : public testing::TestWithParam<OrderCase> {};

TEST_P(IncorrectMacroTest, NamesTheFileAndLineWhereDefinitionsFallOutOfStep) {
  AnalysisFixture fixture;
  for (const auto& [name, text] : GetParam().files) fixture.folder.Write(name, text);
  FirstPassResult first = FirstPass(fixture.ctx, fixture.folder / "main.asm");
  try {
    GetMacroCalls(fixture.ctx, first.files, first.macros);
    FAIL() << "no error";
  } catch (const MacroOrderError& error) {
    EXPECT_EQ(error.Number(), 1);
    // what() gives the full path, a colon, the line and Incorrect Macro. File and Line must name
    // the same place.
    EXPECT_EQ(std::string(error.what()), fixture.folder / GetParam().where + ": Incorrect Macro");
    EXPECT_EQ(error.File() + ":" + std::to_string(error.Line()), fixture.folder / GetParam().where);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Sources, IncorrectMacroTest,
    testing::Values(OrderCase{"NestedDefinition",
                              {{"main.asm", "a macro\n call x\nb macro\n endm\n endm\n"}},
                              "main.asm:3"},
                    OrderCase{"MissingEndmAcrossFiles",
                              {{"main.asm", " include b.inc\na macro\n call x\n"},
                               {"b.inc", "b macro\n endm\n"}},
                              "b.inc:1"},
                    OrderCase{"EndmOutsideAnyMacro",
                              {{"main.asm", "a macro\n endm\n endm\nb macro\n endm\n"}},
                              "main.asm:4"}),
    [](const testing::TestParamInfo<OrderCase>& info) { return info.param.name; });

TEST(GetMacroCallsTest, AMissingEndmWithNoLaterDefinitionIsNoError) {
  AnalysisFixture fixture;
  // The unclosed body still records its call to x.
  EXPECT_EQ(MacroCallsOf(fixture, "a macro\n call x\n"), std::vector<std::string>{"a: x"});
}

}  // namespace
}  // namespace plindo
