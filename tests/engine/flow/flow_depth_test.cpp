/*
 * Checks ComputeDepths and WorstCaseOf on small hand-built call graphs. GraphOf turns each
 * DepthCase row into a FlowGraph of routines r0, r1, ..., with call and jump edges and roots. Any
 * stated depth is recorded as an assumption that the routine points at. The test runs
 * ComputeDepths, then reads back each routine's depth, or "u" when it is unbounded. Finally it
 * asks WorstCaseOf, for the 18f452, for the terms it sums, their total, and whether the result
 * rests on a stated depth.
 */
#include "engine/flow/flow_depth.h"

#include <gtest/gtest.h>

namespace plindo {
namespace {

struct DepthCase {
  const char* name;
  /// The edges of routines r0, r1, ...: "c2" calls r2, "j1" jumps to r1.
  std::vector<std::vector<std::string>> edges;
  std::vector<RootKind> roots;  // of r0, r1, ... in turn
  std::string depths;           // each routine's depth, "u" for unbounded
  std::string worst;            // the worst case's terms and total
  /// The depth the user states for r0, r1, ... (-1: none); `given`: the worst case rests on
  /// one of them.
  std::vector<int> stated = {};
  bool given = false;
};

// An edge string's first letter picks the kind ('c' for a call, anything else for a jump) and the
// rest is the target index, so "c2" calls r2. The remaining edge fields are left zero or empty.
FlowGraph GraphOf(const DepthCase& row) {
  FlowGraph graph;
  for (std::size_t r = 0; r < row.edges.size(); ++r) {
    FlowRoutine routine;
    routine.name = "r" + std::to_string(r);
    for (const std::string& edge : row.edges[r]) {
      routine.edges.push_back({edge[0] == 'c' ? EdgeKind::kCall : EdgeKind::kJump,
                               std::stoi(edge.substr(1)),
                               0,
                               0,
                               0,
                               {}});
    }
    // The index is taken before push_back, so it equals the position of the assumption appended
    // just below. A -1 or missing entry leaves the routine without a stated depth.
    if (r < row.stated.size() && row.stated[r] >= 0) {
      routine.stated = static_cast<int32_t>(graph.assumptions.size());
      routine.given = true;
      graph.assumptions.push_back(
          {Assumption::Kind::kDepth, routine.name, row.stated[r], "test", {}});
    }
    graph.routines.push_back(std::move(routine));
  }
  // Each root is routine r, taken in the order the roots are listed, so the row's roots give the
  // kinds of r0, r1, ... in turn.
  for (std::size_t r = 0; r < row.roots.size(); ++r) {
    graph.roots.push_back({row.roots[r], static_cast<int32_t>(r)});
  }
  return graph;
}

class FlowDepthTest : public testing::TestWithParam<DepthCase> {};

TEST_P(FlowDepthTest, GivesTheDepthsAndTheWorstCase) {
  FlowGraph graph = GraphOf(GetParam());
  ComputeDepths(graph);
  std::string depths;
  for (const FlowRoutine& routine : graph.routines) {
    depths += (depths.empty() ? "" : " ") +
              (routine.bounded ? std::to_string(routine.depth) : std::string("u"));
  }
  EXPECT_EQ(depths, GetParam().depths);
  // In InterruptsStackOnMain, the terms 1 1 1 1 0 sum to the total 4.
  const WorstCase worst = WorstCaseOf(graph, ProcessorNamed("18f452"));
  std::string terms;
  for (int term : worst.terms) terms += std::to_string(term) + " ";
  EXPECT_EQ(worst.bounded ? terms + "= " + std::to_string(worst.depth) : "unbounded",
            GetParam().worst);
  EXPECT_EQ(worst.assumed, GetParam().given);
}

// In AStatedDepthCountsBelowItsCall, r1 is stated at 2, so r0 = 1 + max(2, 0) = 3, and the worst
// case rests on the statement. In AStatedRoutineTheRootsDoNotReach, r2 keeps its stated 4, but
// only r0 is a root, so the worst case is 1 and is not assumed.
INSTANTIATE_TEST_SUITE_P(
    Graphs, FlowDepthTest,
    testing::Values(
        DepthCase{"AChainOfCalls", {{"c1"}, {"c2"}, {}}, {RootKind::kMain}, "2 1 0", "2 = 2"},
        DepthCase{"AJumpCostsNothing",
                  {{"c1"}, {"j2"}, {"c3"}, {}},
                  {RootKind::kMain},
                  "2 1 1 0",
                  "2 = 2"},
        DepthCase{
            "TheDeeperOfTwoCalls", {{"c1", "c2"}, {}, {"c1"}}, {RootKind::kMain}, "2 0 1", "2 = 2"},
        DepthCase{"ACycleOfJumpsStaysBounded",
                  {{"c1"}, {"j2"}, {"j1", "c3"}, {}},
                  {RootKind::kMain},
                  "2 1 1 0",
                  "2 = 2"},
        DepthCase{"ARecursionHasNoBound",
                  {{"c1"}, {"c2"}, {"c1"}},
                  {RootKind::kMain},
                  "u u u",
                  "unbounded"},
        DepthCase{"InterruptsStackOnMain",
                  {{"c3"}, {"c3"}, {}, {}},
                  {RootKind::kMain, RootKind::kInterruptLow, RootKind::kInterruptHigh},
                  "1 1 0 0",
                  "1 1 1 1 0 = 4"},
        DepthCase{"AStatedDepthCountsBelowItsCall",
                  {{"c1", "c2"}, {}, {}},
                  {RootKind::kMain},
                  "3 2 0",
                  "3 = 3",
                  {-1, 2, -1},
                  true},
        DepthCase{"AStatedDepthOfNothingStillRestsOnTheStatement",
                  {{"c1"}, {"j2"}, {}},
                  {RootKind::kMain},
                  "1 0 0",
                  "1 = 1",
                  {-1, -1, 0},
                  true},
        DepthCase{"AStatedRoutineTheRootsDoNotReach",
                  {{"c1"}, {}, {"c1"}},
                  {RootKind::kMain},
                  "1 0 4",
                  "1 = 1",
                  {-1, -1, 4},
                  false}),
    [](const testing::TestParamInfo<DepthCase>& info) { return info.param.name; });

}  // namespace
}  // namespace plindo
