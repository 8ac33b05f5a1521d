#include "engine/flow/flow_graph.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/flow/flow_program.h"
#include "engine/output/call_graph_view.h"
#include "tests/support/analysis_fixture.h"

namespace plindo {
namespace {

struct GraphCase {
  const char* name;
  std::string source;  // main.asm
  std::string graph;   // the roots, then each routine with its calls and jumps
  /// Further files (name, text) and the folder given to -I ("" for none).
  std::vector<std::pair<std::string, std::string>> files = {};
  std::string include_folder = "";
};

/// "main mainline; interrupt isr\nmainline: call a, jump b\n...": the roots by kind, then
/// every routine in the order it was found, with its edges in their order.
std::string Describe(const FlowGraph& graph) {
  std::string text;
  for (const FlowRoot& root : graph.roots) {
    text += (text.empty() ? "" : "; ") + std::string(RootKindName(root.kind)) + " " +
            graph.routines[root.routine].name;
  }
  text += "\n";
  for (const FlowRoutine& routine : graph.routines) {
    text += routine.name + ":";
    for (std::size_t i = 0; i < routine.edges.size(); ++i) {
      const FlowEdge& edge = routine.edges[i];
      text += std::string(i == 0 ? " " : ", ") +
              (edge.kind == EdgeKind::kCall ? "call " : "jump ") + graph.routines[edge.target].name;
    }
    text += "\n";
  }
  return text;
}

class FlowGraphTest : public testing::TestWithParam<GraphCase> {};

TEST_P(FlowGraphTest, FindsTheRoutinesAndTheirEdges) {
  AnalysisFixture fixture;
  fixture.folder.Write("main.asm", GetParam().source);
  for (const auto& [name, text] : GetParam().files) fixture.folder.Write(name, text);
  if (!GetParam().include_folder.empty()) {
    fixture.settings.include_folders.push_back(fixture.folder / GetParam().include_folder);
  }
  const FlowProgram program = ReadFlowProgram(fixture.ctx, fixture.folder / "main.asm");
  EXPECT_EQ(Describe(BuildFlowGraph(fixture.ctx, program)), GetParam().graph);
}

INSTANTIATE_TEST_SUITE_P(
    Programs, FlowGraphTest,
    testing::Values(
        GraphCase{
            "CallsAndATailJump",
            " list p=18f452\nmainline call a\n call d\n bra mainline\na call b\n goto d\nb return\n"
            "d return\n",
            "main mainline\nmainline: call a, call d\na: call b, jump d\nd:\nb:\n"},
        GraphCase{"ABranchThatIsNotTakenRunsOn",
                  " list p=18f452\nmainline call a\n bra mainline\na bz out\n call b\nout return\n"
                  "b return\n",
                  "main mainline\nmainline: call a\na: call b\nb:\n"},
        // Each expansion's local label is its own: no routine jumps into another's loop.
        GraphCase{"EachExpansionHasItsOwnLocalLabel",
                  " list p=18f452\nwait macro t\n local again\nagain decfsz 0x20, F\n bra again\n"
                  " call t\n endm\nmainline call a\n call b\n bra mainline\na wait x\n return\n"
                  "b wait y\n return\nx return\ny return\n",
                  "main mainline\nmainline: call a, call b\na: call x\nb: call y\ny:\nx:\n"},
        GraphCase{"AMidRangeInterruptVectorIsAt4",
                  " list p=16f877\n org 0\n goto mainline\n org 4\n goto isr\n org 8\n goto wrong\n"
                  "mainline call a\n goto mainline\nisr call b\n retfie\nwrong call a\n retfie\n"
                  "a return\nb return\n",
                  "main mainline; interrupt isr\nmainline: call a\nisr: call b\nb:\na:\n"},
        // A baseline core has no interrupt: code at address 4 is no interrupt routine.
        GraphCase{"ABaselineCoreHasNoInterruptVector",
                  " list p=10f200\n org 0\n goto mainline\n org 4\n goto other\n"
                  "mainline call a\n goto mainline\nother call a\n retlw 0\na retlw 0\n",
                  "main mainline\nmainline: call a\na:\n"},
        GraphCase{"APic18HasAHighAndALowVector",
                  " list p=18f452\n org 0\n goto mainline\n org 8\n goto high\n org 0x18\n"
                  " goto low\nmainline call a\n bra mainline\nhigh call a\n retfie\n"
                  "low call b\n retfie\na return\nb return\n",
                  "main mainline; interrupt-low low; interrupt-high high\nmainline: call a\n"
                  "low: call b\nhigh: call a\na:\nb:\n"},
        // An include is looked for beside the file that includes it before the -I folders.
        GraphCase{"AnIncludeBesideItsIncluderComesBeforeTheIncludeFolders",
                  " list p=18f452\n include \"sub/part.inc\"\nmainline call work\n bra mainline\n",
                  "main mainline\nmainline: call work\nwork: call near\nnear:\n",
                  {{"sub/part.inc", " include \"defs.inc\"\n"},
                   {"sub/defs.inc", "work call near\n return\nnear return\n"},
                   {"other/defs.inc", "work call far\n return\nfar return\n"}},
                  "other"}),
    [](const testing::TestParamInfo<GraphCase>& info) { return info.param.name; });

struct SitesCase {
  const char* name;
  std::string source;  // main.asm
  std::string sites;   // each call or jump of each routine, with the lines that make it
};

/// "a: call b 4 6; jump c 7\n": every edge of every routine with a site, the sites' lines.
std::string DescribeSites(const FlowGraph& graph) {
  std::string text;
  for (const FlowRoutine& routine : graph.routines) {
    if (routine.edges.empty()) continue;
    text += routine.name + ":";
    for (std::size_t i = 0; i < routine.edges.size(); ++i) {
      const FlowEdge& edge = routine.edges[i];
      text += std::string(i == 0 ? " " : "; ") +
              (edge.kind == EdgeKind::kCall ? "call " : "jump ") + graph.routines[edge.target].name;
      for (const FlowSite& site : edge.sites) text += " " + std::to_string(site.line);
    }
    text += "\n";
  }
  return text;
}

class FlowSitesTest : public testing::TestWithParam<SitesCase> {};

TEST_P(FlowSitesTest, EachCallIsMadeAtALineOfTheCallersText) {
  AnalysisFixture fixture;
  fixture.folder.Write("main.asm", GetParam().source);
  const FlowProgram program = ReadFlowProgram(fixture.ctx, fixture.folder / "main.asm");
  EXPECT_EQ(DescribeSites(BuildFlowGraph(fixture.ctx, program)), GetParam().sites);
}

INSTANTIATE_TEST_SUITE_P(
    Programs, FlowSitesTest,
    testing::Values(
        SitesCase{"EveryCallOfTheSameRoutine",
                  " list p=18f452\nmainline call a\n call a\n bra mainline\na return\n",
                  "mainline: call a 2 3\n"},
        // A macro nested in another counts at the outer invocation, in the caller's text.
        SitesCase{"ACallInAMacroIsMadeWhereTheMacroIsInvoked",
                  " list p=18f452\ninner macro\n call b\n endm\nouter macro\n inner\n endm\n"
                  "mainline call a\n bra mainline\na outer\n nop\n inner\n return\nb return\n",
                  "mainline: call a 8\na: call b 10 12\n"},
        // The body of a macro defined below a routine is no code of that routine.
        SitesCase{"AMacroDefinedBelowARoutineIsNotItsCode",
                  " list p=18f452\nmainline call a\n call c\n bra mainline\na return\n"
                  "work macro\n call b\n endm\nc work\n return\nb return\n",
                  "mainline: call a 2; call c 3\nc: call b 9\n"}),
    [](const testing::TestParamInfo<SitesCase>& info) { return info.param.name; });

struct ReachCase {
  const char* name;
  std::string source;     // main.asm
  std::string unreached;  // the routines no root reaches, by name in order
};

class FlowReachTest : public testing::TestWithParam<ReachCase> {};

// With every label a routine, a vector's stub is where the processor enters, not code left over.
TEST_P(FlowReachTest, VectorStubsAreReached) {
  AnalysisFixture fixture;
  fixture.settings.every_label_routine = true;
  fixture.folder.Write("main.asm", GetParam().source);
  const FlowProgram program = ReadFlowProgram(fixture.ctx, fixture.folder / "main.asm");
  std::vector<std::string> unreached;
  for (const FlowRoutine& routine : BuildFlowGraph(fixture.ctx, program).routines) {
    if (!routine.reached) unreached.push_back(routine.name);
  }
  std::sort(unreached.begin(), unreached.end());
  std::string text;
  for (const std::string& name : unreached) text += (text.empty() ? "" : " ") + name;
  EXPECT_EQ(text, GetParam().unreached);
}

INSTANTIATE_TEST_SUITE_P(
    Programs, FlowReachTest,
    testing::Values(
        ReachCase{"LabelsAtTheVectors",
                  " list p=18f452\n org 0\nstart goto mainline\n org 8\nhigh_stub goto isr\n"
                  " org 0x40\nmainline call a\n bra mainline\nisr retfie\na return\n"
                  "unused return\n",
                  "unused"},
        // A relocatable section's place is the linker's: a stub is known by its jump.
        ReachCase{"AJumpToARootFromARelocatableSection",
                  " list p=18f452\nvectors code\nresetVec goto mainline\nprog code\n"
                  "mainline call a\n bra mainline\na return\nother goto a\nunused return\n",
                  "other unused"}),
    [](const testing::TestParamInfo<ReachCase>& info) { return info.param.name; });

struct StatedCase {
  const char* name;
  std::string source;  // main.asm, after the processor line
  std::vector<std::string> assumed_depths;
  std::vector<std::string> no_return;
  std::string graph;  // as Describe writes it
  std::string uses;   // each statement's name, then the lines of the calls it was used for
  std::string guesses;
};

class StatedRoutinesTest : public testing::TestWithParam<StatedCase> {};

TEST_P(StatedRoutinesTest, FollowWhatTheUserStates) {
  AnalysisFixture fixture;
  fixture.settings.assumed_depths = GetParam().assumed_depths;
  fixture.settings.no_return = GetParam().no_return;
  fixture.folder.Write("main.asm", " list p=18f452\n" + GetParam().source);
  const FlowProgram program = ReadFlowProgram(fixture.ctx, fixture.folder / "main.asm");
  const FlowGraph graph = BuildFlowGraph(fixture.ctx, program);
  EXPECT_EQ(Describe(graph), GetParam().graph);
  std::string uses;
  for (const Assumption& assumption : graph.assumptions) {
    uses += (uses.empty() ? "" : "; ") + assumption.name + ":";
    for (const AssumptionUse& use : assumption.uses) uses += " " + std::to_string(use.line);
  }
  EXPECT_EQ(uses, GetParam().uses);
  std::string guesses;
  for (const FlowGuess& guess : graph.guesses) guesses += (guesses.empty() ? "" : " ") + guess.name;
  EXPECT_EQ(guesses, GetParam().guesses);
}

INSTANTIATE_TEST_SUITE_P(
    Programs, StatedRoutinesTest,
    testing::Values(
        StatedCase{"ARoutineDefinedNowhereWithAStatedDepthIsNoGuess",
                   "mainline call far\n call FAR\n call gone\n bra mainline\n",
                   {"far=2"},
                   {},
                   "main mainline\nmainline: call far, call FAR, call gone\nfar:\nFAR:\ngone:\n",
                   "far: 2 3",
                   "gone"},
        // What it calls is not ours to follow: nothing below it is a routine or a guess.
        StatedCase{"ARoutineWithAStatedDepthIsNotWalked",
                   "mainline call lib\n bra mainline\nlib call gone\n call inner\n return\n"
                   "inner return\n",
                   {"lib=1"},
                   {},
                   "main mainline\nmainline: call lib\nlib:\n",
                   "lib: 2",
                   ""},
        StatedCase{"CodeRunningOnIntoIt",
                   "mainline call a\n bra mainline\na clrf 0x20\nb call gone\n return\n",
                   {"b=0"},
                   {},
                   "main mainline\nmainline: call a\na: jump b\nb:\n",
                   "b: 4",
                   ""},
        StatedCase{"ACallOfANoReturnRoutineEndsTheWay",
                   "mainline call init\n call fatal\n call never\ninit return\n"
                   "fatal bra fatal\n",
                   {},
                   {"fatal"},
                   "main mainline\nmainline: call init, call fatal\ninit:\nfatal:\n",
                   "fatal: 3",
                   ""},
        StatedCase{"StatedInTheSource",
                   "; plindo: assume far depth 3\n; plindo: no-return stop\n"
                   "mainline call far\n call stop\n nop\n",
                   {},
                   {},
                   "main mainline\nmainline: call far, call stop\nfar:\nstop:\n",
                   "far: 4; stop: 5",
                   "stop"},
        StatedCase{"AStatementNoCallUses",
                   "mainline call a\n bra mainline\na return\n",
                   {"b=1"},
                   {"c"},
                   "main mainline\nmainline: call a\na:\n",
                   "b:; c:",
                   ""}),
    [](const testing::TestParamInfo<StatedCase>& info) { return info.param.name; });

}  // namespace
}  // namespace plindo
