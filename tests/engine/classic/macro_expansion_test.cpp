/*
 * Tests ExpandMacros, which replaces each recorded invocation in a macro's list with the invoked
 * macro's list, its %N items turned into the invocation's arguments. Each test first runs
 * FirstPass and GetMacroCalls. It then calls ExpandMacros pass by pass, using one MacroChains
 * object that carries state from pass to pass, until a pass returns false. RemoveMacroDuplicates
 * then keeps the first occurrence of each item. The cases cover argument mapping, recursion,
 * definition order, and chains whose lists would otherwise double at each level.
 */
#include "engine/classic/macro_expansion.h"

#include <gtest/gtest.h>

#include <map>

#include "engine/classic/duplicate_removal.h"
#include "engine/classic/first_pass.h"
#include "engine/classic/macro_calls.h"
#include "tests/support/analysis_fixture.h"
#include "tests/support/analysis_text.h"

namespace plindo {
namespace {

// Holds the fixture, the first-pass result and the chains for one test. Start must come before
// Pass, and each Pass in a test sees the chains left by the pass before it.
class ExpandMacrosTest : public testing::Test {
 protected:
  void Start(const std::string& source) {
    fixture.folder.Write("main.asm", source);
    first = FirstPass(fixture.ctx, fixture.folder / "main.asm");
    GetMacroCalls(fixture.ctx, first.files, first.macros);
  }
  bool Pass() { return ExpandMacros(fixture.ctx, first.macros, chains); }
  std::vector<std::string> ExpandAll(const std::string& source) {
    Start(source);
    // passes counts the passes that returned true. At 100 the test records a failure and stops, so
    // that a run that never ends cannot hang the suite.
    for (int passes = 0; Pass(); ++passes) {
      if (passes == 100) {
        ADD_FAILURE() << "expansion does not end";
        break;
      }
    }
    // Runs only after expansion has finished.
    RemoveMacroDuplicates(fixture.ctx, first.macros);
    return MacroCallsText(first.macros);
  }

  AnalysisFixture fixture;
  FirstPassResult first;
  MacroChains chains;
};

// Repeats are dropped while expansion runs, so the second %0 of outer is gone after the
// first pass already; the lists at the end are those duplicate removal gives.
TEST_F(ExpandMacrosTest, DelayOuterAtEachStage) {
  Start(
      "delayms macro count, target\n call Wait\n rcall target\n movlw count\n endm\n"
      "outer macro dest\n delayms 5, dest\n call dest\n endm\n");
  // Pass 1 replaces &delayms 5 %0 in outer with delayms's Wait and %1, where %1 becomes outer's
  // %0, giving Wait and %0. The %0 from call dest that follows is then a repeat and is dropped.
  EXPECT_TRUE(Pass());
  EXPECT_EQ(MacroCallsText(first.macros),
            (std::vector<std::string>{"delayms: Wait | %1", "outer: Wait | %0"}));
  // Nothing is left to expand, so the second pass returns false.
  EXPECT_FALSE(Pass());
  RemoveMacroDuplicates(fixture.ctx, first.macros);
  EXPECT_EQ(MacroCallsText(first.macros),
            (std::vector<std::string>{"delayms: Wait | %1", "outer: Wait | %0"}));
  // The last status names outer, the last macro in the source.
  EXPECT_EQ(fixture.host.statuses.back(), "  main.asm: Killing Duplicates... (outer)");
}

TEST_F(ExpandMacrosTest, NoMacrosReturnFalseWithoutAStatus) {
  Start(" call x\n");
  // Counting the statuses before the pass shows that the pass added none.
  std::size_t statuses = fixture.host.statuses.size();
  EXPECT_FALSE(Pass());
  EXPECT_EQ(fixture.host.statuses.size(), statuses);
}

struct ExpansionCase {
  const char* name;
  std::string source;
  std::vector<std::string> macro_calls;
};

class ExpansionResultTest : public ExpandMacrosTest,
                            public testing::WithParamInterface<ExpansionCase> {};

TEST_P(ExpansionResultTest, EndsWithTheExpandedLists) {
  EXPECT_EQ(ExpandAll(GetParam().source), GetParam().macro_calls);
}

// ArgumentsSwap traces the mapping: b's list is %1 and %0, and b r, s sets %0 to r and %1 to s,
// giving s and r. In MissingArgumentIsRemoved, b gets only r, so %1 has no value and drops out
// while w stays. AnArgumentWrittenAsAnInvocationIsDropped leaves P's %0 without a value, so Q ends
// empty. In the recursion cases, a macro's invocation of itself, whether direct or through other
// macros, is dropped instead of expanded. In DefinitionOrderResolvesThroughTheChain, A ends with
// lit, but written in reverse order A keeps %0.
INSTANTIATE_TEST_SUITE_P(
    Sources, ExpansionResultTest,
    testing::Values(
        ExpansionCase{"KeepsOrderAroundTheInvocation",
                      "b macro\n call p\n call q\n endm\na macro\n call x\n b\n call y\n endm\n",
                      {"b: p | q", "a: x | p | q | y"}},
        ExpansionCase{"EmptyMacroDisappears", "b macro\n endm\na macro\n b\n endm\n", {"b:", "a:"}},
        ExpansionCase{"ArgumentsSwap",
                      "b macro u, v\n call v\n call u\n endm\na macro\n b r, s\n endm\n",
                      {"b: %1 | %0", "a: s | r"}},
        ExpansionCase{"MissingArgumentIsRemoved",
                      "b macro u, v\n call v\n call w\n endm\na macro\n b r\n endm\n",
                      {"b: %1 | w", "a: w"}},
        ExpansionCase{
            "DefinitionOrderResolvesThroughTheChain",
            "C macro p\n call p\n endm\nB macro q\n C q\n endm\nA macro r\n B lit\n endm\n",
            {"C: %0", "B: %0", "A: lit"}},
        ExpansionCase{
            "ReverseOrderLeavesAsOwnParameter",
            "A macro r\n B lit\n endm\nB macro q\n C q\n endm\nC macro p\n call p\n endm\n",
            {"A: %0", "B: %0", "C: %0"}},
        ExpansionCase{
            "DirectRecursion", "A macro p\n call x\n A p\n call y\n endm\n", {"A: x | y"}},
        ExpansionCase{"MutualRecursion",
                      "A macro\n call a\n B\n endm\nB macro\n call b\n A\n endm\n",
                      {"A: a | b", "B: b | a"}},
        ExpansionCase{"RecursionReachedThroughAThirdMacro",
                      "C macro\n call c\n A\n endm\nA macro\n call a\n A\n endm\n",
                      {"C: c | a", "A: a"}},
        ExpansionCase{"UninvolvedMacrosExpandAsUsual",
                      "A macro\n call a\n A\n endm\nD macro v\n call v\n endm\n"
                      "E macro\n D e\n endm\n",
                      {"A: a", "D: %0", "E: e"}},
        ExpansionCase{"AnArgumentWrittenAsAnInvocationIsDropped",
                      "P macro q\n call q\n endm\nQ macro\n P &y\n endm\n",
                      {"P: %0", "Q:"}},
        ExpansionCase{"DoublingChainStaysSmall",
                      "m0 macro\n call leaf\n endm\nm1 macro\n m0\n m0\n endm\n"
                      "m2 macro\n m1\n m1\n endm\nm3 macro\n m2\n m2\n endm\n",
                      {"m0: leaf", "m1: leaf", "m2: leaf", "m3: leaf"}},
        ExpansionCase{"AcyclicMacroInvokedFromARecursiveOne",
                      "A macro\n call a\n D x\n A\n endm\nD macro v\n call v\n endm\n",
                      {"A: a | x", "D: %0"}},
        ExpansionCase{"AcyclicMacroDefinedBeforeTheRecursionThatInvokesIt",
                      "D macro v\n call v\n call d\n endm\n"
                      "A macro\n call a\n B\n endm\nB macro\n D b\n A\n endm\n",
                      {"D: %0 | d", "A: a | b | d", "B: b | d | a"}},
        ExpansionCase{"RecursionThroughAMacroThatPassesItsParameter",
                      "A macro p\n call p\n B p\n endm\nB macro q\n D q\n A q\n endm\n"
                      "D macro r\n call r\n call d\n endm\n",
                      {"A: %0 | d", "B: %0 | d", "D: %0 | d"}},
        ExpansionCase{"AcyclicChainIntoARecursion",
                      "C macro\n call c\n E\n endm\nE macro\n F f\n endm\n"
                      "F macro v\n call v\n F v\n endm\n",
                      {"C: c | f", "E: f", "F: %0"}},
        ExpansionCase{"ForwardChainPassingAParameterReadsItInTheFirstMacro",
                      "A macro r\n B lit\n endm\nB macro q\n C q\n endm\n"
                      "C macro p\n D p\n endm\nD macro s\n call s\n endm\n",
                      {"A: %0", "B: %0", "C: %0", "D: %0"}}),
    [](const testing::TestParamInfo<ExpansionCase>& info) { return info.param.name; });

// Both sources hold the same macros, defined in opposite orders.
struct ChainOrderCase {
  const char* name;
  std::string forward;   // each macro invokes one defined after it
  std::string backward;  // the same macros, each defined after the one it invokes
};

class ChainOrderTest : public testing::TestWithParam<ChainOrderCase> {
 protected:
  /// Each macro's expanded list, by name.
  static std::map<std::string, std::string> Lists(const std::string& source) {
    AnalysisFixture fixture;
    fixture.folder.Write("main.asm", source);
    FirstPassResult first = FirstPass(fixture.ctx, fixture.folder / "main.asm");
    GetMacroCalls(fixture.ctx, first.files, first.macros);
    MacroChains chains;
    // Runs passes until one returns false, with no duplicate removal and no cap on the number of
    // passes.
    while (ExpandMacros(fixture.ctx, first.macros, chains)) {
    }
    std::map<std::string, std::string> lists;
    for (const std::string& line : MacroCallsText(first.macros)) {
      // Keys each printed line by the macro name before its colon.
      lists.emplace(line.substr(0, line.find(':')), line);
    }
    return lists;
  }
};

TEST_P(ChainOrderTest, BothOrdersGiveTheSameLists) {
  std::map<std::string, std::string> forward = Lists(GetParam().forward);
  EXPECT_EQ(forward, Lists(GetParam().backward));
  // Guards against both maps being empty, which would make the equality above hold trivially.
  EXPECT_FALSE(forward.empty());
}

// Where a parameter reference is passed on as an argument the two orders differ (see
// DefinitionOrderResolvesThroughTheChain and ReverseOrderLeavesAsOwnParameter).
INSTANTIATE_TEST_SUITE_P(
    Chains, ChainOrderTest,
    testing::Values(
        ChainOrderCase{"Plain",
                       "m0 macro\n m1\n endm\nm1 macro\n m2\n endm\n"
                       "m2 macro\n call leaf\n endm\n",
                       "m2 macro\n call leaf\n endm\nm1 macro\n m2\n endm\n"
                       "m0 macro\n m1\n endm\n"},
        ChainOrderCase{"LiteralArguments",
                       "m0 macro\n m1 x\n call a\n endm\nm1 macro p\n m2 y\n call p\n endm\n"
                       "m2 macro q\n call q\n call leaf\n endm\n",
                       "m2 macro q\n call q\n call leaf\n endm\nm1 macro p\n m2 y\n call p\n endm\n"
                       "m0 macro\n m1 x\n call a\n endm\n"},
        ChainOrderCase{"EndingInARecursion",
                       "m0 macro\n m1\n endm\nm1 macro\n call b\n m2\n endm\n"
                       "m2 macro\n call c\n m2\n m1\n endm\n",
                       "m2 macro\n call c\n m2\n m1\n endm\nm1 macro\n call b\n m2\n endm\n"
                       "m0 macro\n m1\n endm\n"}),
    [](const testing::TestParamInfo<ChainOrderCase>& info) { return info.param.name; });

// A chain of macros that each invoke the next one defined after them is finished by the
// first pass, however long it is.
TEST_F(ExpandMacrosTest, ALongForwardChainTakesOnePass) {
  std::string source;
  // m0 invokes m1, m1 invokes m2, and so on up to m2000, which calls leaf. That makes 2001 macros
  // in all.
  for (int i = 0; i < 2000; ++i) {
    source += "m" + std::to_string(i) + " macro\n m" + std::to_string(i + 1) + "\n endm\n";
  }
  source += "m2000 macro\n call leaf\n endm\n";
  Start(source);
  EXPECT_TRUE(Pass());
  // The first pass resolves the whole chain, so the second finds nothing and returns false.
  EXPECT_FALSE(Pass());
  std::vector<std::string> lists = MacroCallsText(first.macros);
  // Both ends of the chain hold only leaf.
  EXPECT_EQ(lists.front(), "m0: leaf");
  EXPECT_EQ(lists.back(), "m2000: leaf");
}

TEST_F(ExpandMacrosTest, ADeepDoublingChainEndsQuickly) {
  std::string source = "m0 macro\n call leaf\n endm\n";
  // Each m i invokes m i−1 twice. Expanding every invocation in full would give m64 2^64 copies of
  // leaf, so the single expected item depends on repeats being dropped while expansion runs.
  // ExpandAll's pass cap turns a run that does not stop into a test failure.
  for (int i = 1; i <= 64; ++i) {
    std::string previous = "m" + std::to_string(i - 1);
    source += "m" + std::to_string(i) + " macro\n " + previous + "\n " + previous + "\n endm\n";
  }
  std::vector<std::string> lists = ExpandAll(source);
  EXPECT_EQ(lists.back(), "m64: leaf");
}

}  // namespace
}  // namespace plindo
