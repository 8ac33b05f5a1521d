#include <algorithm>

#include "engine/common/text.h"

#include "lsp/features.h"
#include "lsp/routine_facts.h"
#include "lsp/uri.h"

namespace plindo {
namespace {

constexpr int kFunction = 12;

/// The range on a line of a routine's code that calls or jumps to `callee`: the callee's name
/// there, else the first name on the line (the macro whose expansion makes the call), else
/// the whole line.
json SiteRange(const ProgramAnalysis& analysis, const FlowSite& site, const std::string& callee) {
  const CrossReference& index = analysis.index;
  const auto on_line = [&site](const NameOccurrence& occurrence) {
    return occurrence.place.file == site.file && occurrence.place.line == site.line;
  };
  // The occurrences are in the order of the files, then of the text.
  const auto first =
      std::lower_bound(index.occurrences.begin(), index.occurrences.end(), site,
                       [](const NameOccurrence& occurrence, const FlowSite& wanted) {
                         return FlowSite{occurrence.place.file, occurrence.place.line} < wanted;
                       });
  for (auto it = first; it != index.occurrences.end() && on_line(*it); ++it) {
    if (EqualsIgnoringCase(index.names[it->name].name, callee)) return RangeOf(it->place);
  }
  for (auto it = first; it != index.occurrences.end() && on_line(*it); ++it) {
    if (!it->definition()) return RangeOf(it->place);
  }
  return LineRange(site.line);
}

/// The lines of the routine `caller`'s code that call or jump to `callee`, a call made by a
/// macro's expansion at the line that invokes the macro.
json FromRanges(const ProgramAnalysis& analysis, int32_t caller, int32_t callee) {
  const std::string& name = RoutineOf(analysis, callee).name;
  std::vector<FlowSite> sites;
  for (const FlowEdge& edge : RoutineOf(analysis, caller).edges) {
    if (edge.target == callee) sites.insert(sites.end(), edge.sites.begin(), edge.sites.end());
  }
  std::sort(sites.begin(), sites.end());
  sites.erase(std::unique(sites.begin(), sites.end()), sites.end());
  json ranges = json::array();
  for (const FlowSite& site : sites) ranges.push_back(SiteRange(analysis, site, name));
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
