/*
 * Checks how depth and no-return assumptions are read from an assembly comment and from an option
 * string, and how FindAssumption picks one out of a list. Each parameterised row pairs an input
 * with the reading it should give. Describe flattens the optional result into one string, so a
 * missing result and a wrong one fail the same comparison. The last test builds its list from
 * parsed options and looks entries up by both kind and name.
 */
#include "engine/flow/flow_assumptions.h"

#include <gtest/gtest.h>

namespace plindo {
namespace {

struct StatementCase {
  const char* name;
  std::string text;
  std::string read;  // "depth NAME N", "no-return NAME" or "none"
};

// A depth reading prints as the name and then the number, e.g. "depth uart_put 2". An empty
// optional prints "none", which is what every rejected row expects.
std::string Describe(const std::optional<Assumption>& assumption) {
  if (!assumption) return "none";
  return assumption->kind == Assumption::Kind::kDepth
             ? "depth " + assumption->name + " " + std::to_string(assumption->depth)
             : "no-return " + assumption->name;
}

class CommentStatementTest : public testing::TestWithParam<StatementCase> {};

TEST_P(CommentStatementTest, ReadsTheOneForm) {
  EXPECT_EQ(Describe(AssumptionInComment(GetParam().text)), GetParam().read);
}

// The rows show that the marker and the keywords match in any letter case while the name keeps its
// own case, and that code before the semicolon is ignored. They also show that no reading results
// from a missing depth word, a depth that is no number or out of range (256, -1), trailing words,
// or a missing name.
INSTANTIATE_TEST_SUITE_P(
    Comments, CommentStatementTest,
    testing::Values(StatementCase{"ADepth", "; plindo: assume uart_put depth 2",
                                  "depth uart_put 2"},
                    StatementCase{"AfterCode", " call x ; plindo: assume x depth 0", "depth x 0"},
                    StatementCase{"InAnyLetterCase", ";PLINDO: Assume Far DEPTH 3", "depth Far 3"},
                    StatementCase{"NoReturn", "; plindo: no-return fatal", "no-return fatal"},
                    StatementCase{"AnotherTool", "; lint: assume x depth 2", "none"},
                    StatementCase{"NoDepthWord", "; plindo: assume x 2", "none"},
                    StatementCase{"ADepthThatIsNoNumber", "; plindo: assume x depth two", "none"},
                    StatementCase{"ADepthPastEveryStack", "; plindo: assume x depth 256", "none"},
                    StatementCase{"ANegativeDepth", "; plindo: assume x depth -1", "none"},
                    StatementCase{"MoreAfterIt", "; plindo: no-return fatal and more", "none"},
                    StatementCase{"NoName", "; plindo: no-return", "none"},
                    StatementCase{"NoComment", " call x", "none"}),
    [](const testing::TestParamInfo<StatementCase>& info) { return info.param.name; });

class OptionStatementTest : public testing::TestWithParam<StatementCase> {};

TEST_P(OptionStatementTest, ReadsNameEqualsDepth) {
  EXPECT_EQ(Describe(AssumptionOfOption(GetParam().text)), GetParam().read);
}

// Options take the form name=depth with no space in the name; the TooDeep row shows that 1000 is
// rejected.
INSTANTIATE_TEST_SUITE_P(Options, OptionStatementTest,
                         testing::Values(StatementCase{"ADepth", "uart_put=2", "depth uart_put 2"},
                                         StatementCase{"NoEquals", "uart_put", "none"},
                                         StatementCase{"NoName", "=2", "none"},
                                         StatementCase{"NoDepth", "x=", "none"},
                                         StatementCase{"ASpaceInTheName", "a b=1", "none"},
                                         StatementCase{"TooDeep", "x=1000", "none"}),
                         [](const testing::TestParamInfo<StatementCase>& info) {
                           return info.param.name;
                         });

// Far=2 and far=5 name the same routine once letter case is ignored, so looking up "FAR" returns
// the earlier entry, depth 2. The no-return entry for the same name is a separate match, because
// the kind must agree too.
TEST(FindAssumptionTest, TheFirstOfAKindHoldsInAnyLetterCase) {
  std::vector<Assumption> assumptions;
  assumptions.push_back(*AssumptionOfOption("Far=2"));
  assumptions.push_back(*AssumptionOfOption("far=5"));
  assumptions.push_back(*NoReturnOfOption("far"));
  const Assumption* depth = FindAssumption(assumptions, Assumption::Kind::kDepth, "FAR");
  ASSERT_NE(depth, nullptr);
  EXPECT_EQ(depth->depth, 2);
  EXPECT_EQ(FindAssumption(assumptions, Assumption::Kind::kNoReturn, "far"), &assumptions[2]);
  EXPECT_EQ(FindAssumption(assumptions, Assumption::Kind::kDepth, "near"), nullptr);
}

}  // namespace
}  // namespace plindo
