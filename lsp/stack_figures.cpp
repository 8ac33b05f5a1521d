/*
 * Turns the flow analysis of the first program that reads a document into code lenses, one per
 * routine, and into the text the stack depth command shows.
 */
#include "engine/flow/flow_depth.h"
#include "lsp/features.h"
#include "lsp/routine_facts.h"
#include "lsp/uri.h"

namespace plindo {

json CodeLenses(const DocumentPrograms& document) {
  json lenses = json::array();
  if (document.analyses.empty() || !document.analyses.front()->flow.flow) return lenses;
  const ProgramAnalysis& analysis = *document.analyses.front();
  const std::vector<FlowRoutine>& routines = analysis.flow.flow->graph.routines;
  for (int32_t i = 0; i < static_cast<int32_t>(routines.size()); ++i) {
    // Routines with a negative start, and those in another file of the program, get no lens.
    if (routines[i].start < 0 || routines[i].file != document.files.front()) continue;
    const std::size_t callers = Callers(analysis, i).size();
    // A title reads like "stack 3 · 1 caller"; the count comes from Callers, and any count but 1
    // takes the plural.
    const std::string title = "stack " + DepthText(routines[i]) + " · " + std::to_string(callers) +
                              (callers == 1 ? " caller" : " callers");
    lenses.push_back({{"range", RangeOf(RoutinePlace(analysis, i))},
                      {"command",
                       {{"title", title},
                        {"command", kShowStackDepthCommand},
                        {"arguments", json::array({UriOfPath(document.path)})}}}});
  }
  return lenses;
}

std::string StackDepthText(const ProgramAnalysis& analysis) {
  // Without a flow analysis, the reason it failed is shown; when no entry routine was found, the
  // main label setting is named.
  if (!analysis.flow.flow) return analysis.flow.failure.reason;
  const FlowAnalysis& flow = *analysis.flow.flow;
  if (flow.graph.roots.empty()) return "No main routine: " + analysis.program.settings.sMainLabel;
  // The summary comes first, then one line per assumption of the worst case, then the deepest
  // chain below each root.
  std::string text = StackLine(flow.graph, flow.worst, flow.processor);
  for (const Assumption& assumption : flow.worst.assumptions) {
    text += "\n" + AssumptionLine(assumption);
  }
  for (const FlowRoot& root : flow.graph.roots) {
    text += "\nDeepest chain of " + RoutineOf(analysis, root.routine).name + ": " +
            ChainText(analysis, root.routine);
  }
  return text;
}

}  // namespace plindo
