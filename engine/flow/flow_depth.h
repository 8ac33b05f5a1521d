#pragma once

#include <string>
#include <vector>

#include "engine/common/processor.h"
#include "engine/flow/flow_routines.h"

namespace plindo {

/// Gives every routine its depth: the largest of 1 + the depth of each routine it calls and
/// the depth of each it jumps to. A cycle with a call in it makes every routine on it, and
/// every routine that leads to one, unbounded; a cycle of jumps alone does not grow the
/// stack. Each recursion is listed in graph.recursions.
void ComputeDepths(FlowGraph& graph);

/// The deepest the return stack can get: the main routine, with each interrupt routine
/// stacked on top (one level for the interrupt itself, then its own depth).
struct WorstCase {
  std::vector<int> terms;  // main's depth, then 1 and the depth of each interrupt routine
  int depth = 0;
  bool bounded = true;
  bool lower_bound = false;  // a depth below was changed by hand, so it may be deeper
  int limit = 31;
};

WorstCase WorstCaseOf(const FlowGraph& graph, const Processor& processor);

/// One root's figure on the stack line.
struct RootDepth {
  std::string name;
  int depth = 0;
  bool bounded = true;
  bool lower_bound = false;
};

/// "Stack: mainline 4, lopriisr 2, hipriisr 1; worst case 4 + 1 + 2 + 1 + 1 = 9 of 31
/// (PIC18F452)", with what passes the limit or has no bound said so. `processor` is "" when
/// none is named; `recursion` names the routines of one recursion ("" when none is known).
std::string StackLine(const std::vector<RootDepth>& roots, const WorstCase& worst,
                      const std::string& processor, const std::vector<std::string>& recursion);

/// The stack line of the flow analysis.
std::string StackLine(const FlowGraph& graph, const WorstCase& worst, const Processor& processor);

/// The names on the deepest chain of routines from `routine` (itself first).
std::vector<std::string> DeepestPath(const FlowGraph& graph, int32_t routine);

}  // namespace plindo
