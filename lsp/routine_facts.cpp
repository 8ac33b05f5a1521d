#include "lsp/routine_facts.h"

#include <algorithm>
#include <tuple>

#include "engine/flow/flow_depth.h"
#include "engine/output/call_graph_view.h"

namespace plindo {

const FlowRoutine& RoutineOf(const ProgramAnalysis& analysis, int32_t routine) {
  return analysis.flow.flow->graph.routines[routine];
}

NamePlace RoutinePlace(const ProgramAnalysis& analysis, int32_t routine) {
  const FlowRoutine& flow_routine = RoutineOf(analysis, routine);
  const CrossReference& index = analysis.index;
  const int32_t name = index.Find(flow_routine.name);
  if (name >= 0) {
    for (const int32_t definition : index.names[name].definitions) {
      const NamePlace& place = index.occurrences[definition].place;
      if (place.file == flow_routine.file && place.line == flow_routine.line) return place;
    }
  }
  return {flow_routine.file, flow_routine.line, 0, 0};
}

std::string DepthText(const FlowRoutine& routine) {
  std::string text = !routine.bounded
                         ? "unbounded"
                         : (routine.lower_bound ? "at least " : "") + std::to_string(routine.depth);
  return routine.reached ? text : text + " (unreached)";
}

std::vector<int32_t> Callers(const ProgramAnalysis& analysis, int32_t routine) {
  std::vector<int32_t> callers;
  const std::vector<FlowRoutine>& routines = analysis.flow.flow->graph.routines;
  for (std::size_t i = 0; i < routines.size(); ++i) {
    for (const FlowEdge& edge : routines[i].edges) {
      if (edge.target == routine) {
        callers.push_back(static_cast<int32_t>(i));
        break;
      }
    }
  }
  std::sort(callers.begin(), callers.end(), [&routines](int32_t a, int32_t b) {
    return std::tie(routines[a].file, routines[a].line) <
           std::tie(routines[b].file, routines[b].line);
  });
  return callers;
}

std::string ChainText(const ProgramAnalysis& analysis, int32_t routine) {
  return ChainText(DeepestPath(analysis.flow.flow->graph, routine), " → ");
}

std::vector<int32_t> CallerCounts(const ProgramAnalysis& analysis) {
  const std::vector<FlowRoutine>& routines = analysis.flow.flow->graph.routines;
  std::vector<int32_t> counts(routines.size(), 0);
  std::vector<int32_t> counted_for(routines.size(), -1);  // a caller counts once per callee
  for (std::size_t i = 0; i < routines.size(); ++i) {
    for (const FlowEdge& edge : routines[i].edges) {
      if (counted_for[edge.target] == static_cast<int32_t>(i)) continue;
      counted_for[edge.target] = static_cast<int32_t>(i);
      ++counts[edge.target];
    }
  }
  return counts;
}

}  // namespace plindo
