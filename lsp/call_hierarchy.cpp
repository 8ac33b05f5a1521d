#include <map>

#include "lsp/features.h"
#include "lsp/routine_facts.h"
#include "lsp/uri.h"

namespace plindo {
namespace {

constexpr int kFunction = 12;

/// The calls and jumps in the routine `caller`'s code that name `callee`; its label when none
/// is found there (a call made in a macro's body).
json FromRanges(const ProgramAnalysis& analysis, int32_t caller, int32_t callee) {
  json ranges = json::array();
  const CrossReference& index = analysis.index;
  const int32_t name = index.Find(RoutineOf(analysis, callee).name);
  if (name >= 0) {
    for (const int32_t use : index.names[name].uses) {
      const NameOccurrence& occurrence = index.occurrences[use];
      const bool calls = occurrence.role == NameRole::kCall || occurrence.role == NameRole::kJump;
      if (calls && EnclosingRoutine(analysis, use) == caller) {
        ranges.push_back(RangeOf(occurrence.place));
      }
    }
  }
  if (ranges.empty()) ranges.push_back(RoutineItem(analysis, caller)["selectionRange"]);
  return ranges;
}

}  // namespace

json RoutineItem(const ProgramAnalysis& analysis, int32_t routine) {
  const FlowRoutine& flow_routine = RoutineOf(analysis, routine);
  const NamePlace place = RoutinePlace(analysis, routine);
  return {{"name", flow_routine.name},
          {"kind", kFunction},
          {"detail", "stack " + DepthText(flow_routine)},
          {"uri", UriOfPath(analysis.index.files[place.file])},
          {"range", LineRange(place.line)},
          {"selectionRange", RangeOf(place)},
          {"data", {{"program", analysis.chosen_path}, {"routine", routine}}}};
}

json PrepareCallHierarchy(const DocumentPrograms& document, const json& params) {
  const NameAt name = FindNameAt(document, params.value("position", json::object()));
  if (name.analysis == nullptr) return nullptr;
  const CrossReference& index = name.analysis->index;
  const int32_t routine =
      name.analysis->Routine(index.names[index.occurrences[name.occurrence].name].name);
  if (routine < 0) return nullptr;
  return json::array({RoutineItem(*name.analysis, routine)});
}

json IncomingCalls(const ProgramAnalysis& analysis, int32_t routine) {
  json calls = json::array();
  for (const int32_t caller : Callers(analysis, routine)) {
    calls.push_back({{"from", RoutineItem(analysis, caller)},
                     {"fromRanges", FromRanges(analysis, caller, routine)}});
  }
  return calls;
}

json OutgoingCalls(const ProgramAnalysis& analysis, int32_t routine) {
  json calls = json::array();
  for (const FlowEdge& edge : RoutineOf(analysis, routine).edges) {
    json to = RoutineItem(analysis, edge.target);
    to["detail"] = edge.kind == EdgeKind::kJump       ? "goto"
                   : edge.kind == EdgeKind::kDeclared ? "fncall"
                                                      : "call";
    calls.push_back(
        {{"to", std::move(to)}, {"fromRanges", FromRanges(analysis, routine, edge.target)}});
  }
  return calls;
}

}  // namespace plindo
