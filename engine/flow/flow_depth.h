#pragma once

#include <string>
#include <vector>

#include "engine/common/processor.h"
#include "engine/common/worst_case.h"
#include "engine/flow/flow_routines.h"

namespace plindo {

/// Gives every routine its depth: the largest of 1 + the depth of each routine it calls and
/// the depth of each it jumps to. A cycle with a call in it makes every routine on it, and
/// every routine that leads to one, unbounded; a cycle of jumps alone does not grow the
/// stack. A routine whose depth the user states has that depth, and what rests on such a
/// statement is `given`. Each recursion is listed in graph.recursions.
void ComputeDepths(FlowGraph& graph);

/// The worst case of the flow analysis, from its roots' depths, with the user's statements.
WorstCase WorstCaseOf(const FlowGraph& graph, const Processor& processor);

/// The stack line of the flow analysis.
std::string StackLine(const FlowGraph& graph, const WorstCase& worst, const Processor& processor);

/// The names on the deepest chain of routines from `routine` (itself first).
std::vector<std::string> DeepestPath(const FlowGraph& graph, int32_t routine);

}  // namespace plindo
