#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/common/hierarchy.h"
#include "engine/common/processor.h"
#include "engine/common/run_context.h"
#include "engine/flow/flow_depth.h"
#include "engine/flow/flow_graph.h"

namespace plindo {

/// What the flow analysis of a program finds.
struct FlowAnalysis {
  std::vector<std::string> files;  // the files read, the chosen file first
  bool marker_found = false;       // the chosen file holds the marker line
  Processor processor;
  FlowGraph graph;
  WorstCase worst;
  /// The lines a condition leaves out (FlowProgram::inactive_lines).
  std::vector<FlowSite> inactive_lines;
};

/// Reads the program as the assembler does and finds its routines from control flow, their
/// calls, tail jumps and stack depths.
FlowAnalysis AnalyzeFlow(RunContext& ctx, const std::string& chosen_path);

/// The tree of the flow analysis: the roots in the order of the classic tree, each routine's
/// calls and jumps in the order of the text, a routine met again below itself a leaf; the
/// stack line after the trees. No value when there is no main routine.
std::optional<Hierarchy> FlowHierarchy(RunContext& ctx, const FlowAnalysis& analysis);

}  // namespace plindo
