#include <set>
#include <tuple>

#include "lsp/features.h"
#include "lsp/uri.h"

namespace plindo {
namespace {

const NamedThing& ThingOf(const NameAt& name) {
  const CrossReference& index = name.analysis->index;
  return index.names[index.occurrences[name.occurrence].name];
}

/// The locations of the occurrences that `pick` takes, each once across the programs.
template <typename Pick>
json Locations(const std::vector<NameAt>& names, Pick pick) {
  json locations = json::array();
  std::set<std::tuple<std::string, int32_t, int32_t>> seen;
  for (const NameAt& name : names) {
    const CrossReference& index = name.analysis->index;
    for (const NameOccurrence& occurrence : index.occurrences) {
      if (occurrence.name != index.occurrences[name.occurrence].name || !pick(occurrence)) continue;
      const NamePlace& at = occurrence.place;
      if (seen.insert({index.files[at.file], at.line, at.column}).second) {
        locations.push_back(LocationOf(*name.analysis, at));
      }
    }
  }
  return locations;
}

/// The definitions of `name` in the programs of the workspace whose defining file declares it
/// shared with GLOBAL (or EXTERN): where a module that only imports the name leads, when no
/// project makes the two modules one program.
json SharedDefinitions(const std::string& name, const Analyses& workspace) {
  json locations = json::array();
  std::set<std::tuple<std::string, int32_t, int32_t>> seen;
  for (const std::shared_ptr<const ProgramAnalysis>& program : workspace) {
    const CrossReference& index = program->index;
    const int32_t found = index.Find(name);
    if (found < 0) continue;
    const NamedThing& thing = index.names[found];
    std::set<int32_t> declaring;
    for (const int32_t use : thing.uses) {
      const NameOccurrence& occurrence = index.occurrences[use];
      if (occurrence.role == NameRole::kDeclaration) declaring.insert(occurrence.place.file);
    }
    for (const int32_t definition : thing.definitions) {
      const NamePlace& at = index.occurrences[definition].place;
      if (declaring.count(at.file) != 0 &&
          seen.insert({index.files[at.file], at.line, at.column}).second) {
        locations.push_back(LocationOf(*program, at));
      }
    }
  }
  return locations.empty() ? json() : locations;
}

}  // namespace

std::vector<NameAt> NamesAt(const DocumentPrograms& document, const json& position) {
  std::vector<NameAt> names;
  for (std::size_t i = 0; i < document.analyses.size(); ++i) {
    const ProgramAnalysis& analysis = *document.analyses[i];
    const int32_t line = position.value("line", -1) + 1;
    const int32_t column = position.value("character", -1);
    const int32_t at = analysis.index.OccurrenceAt(document.files[i], line, column);
    if (at >= 0) names.push_back({&analysis, at});
  }
  return names;
}

NameAt FindNameAt(const DocumentPrograms& document, const json& position) {
  const std::vector<NameAt> names = NamesAt(document, position);
  return names.empty() ? NameAt{} : names.front();
}

json RangeOf(const NamePlace& place) {
  return {{"start", {{"line", place.line - 1}, {"character", place.column}}},
          {"end", {{"line", place.line - 1}, {"character", place.column + place.length}}}};
}

json LocationOf(const ProgramAnalysis& analysis, const NamePlace& place) {
  return {{"uri", UriOfPath(analysis.index.files[place.file])}, {"range", RangeOf(place)}};
}

json LineRange(int32_t line) {
  const int32_t at = line > 0 ? line - 1 : 0;
  return {{"start", {{"line", at}, {"character", 0}}},
          {"end", {{"line", at + 1}, {"character", 0}}}};
}

json Definition(const DocumentPrograms& document, const json& params, const Analyses& workspace) {
  const std::vector<NameAt> names = NamesAt(document, params.value("position", json::object()));
  if (names.empty()) return nullptr;
  const NamedThing& thing = ThingOf(names.front());
  if (thing.kind == NameKind::kInclude) {
    return json::array({{{"uri", UriOfPath(thing.name)}, {"range", LineRange(0)}}});
  }
  json locations =
      Locations(names, [](const NameOccurrence& occurrence) { return occurrence.definition(); });
  return locations.empty() ? SharedDefinitions(thing.name, workspace) : locations;
}

json References(const DocumentPrograms& document, const json& params) {
  const std::vector<NameAt> names = NamesAt(document, params.value("position", json::object()));
  const json context = params.value("context", json::object());
  const bool declarations = context.value("includeDeclaration", false);
  return Locations(names, [declarations](const NameOccurrence& occurrence) {
    return declarations || !occurrence.definition();
  });
}

json Highlights(const DocumentPrograms& document, const json& params) {
  json highlights = json::array();
  const NameAt name = FindNameAt(document, params.value("position", json::object()));
  if (name.analysis == nullptr) return highlights;
  const CrossReference& index = name.analysis->index;
  const NameOccurrence& under = index.occurrences[name.occurrence];
  for (const NameOccurrence& occurrence : index.occurrences) {
    if (occurrence.name != under.name || occurrence.place.file != under.place.file) continue;
    constexpr int kRead = 2;
    constexpr int kWrite = 3;
    highlights.push_back(
        {{"range", RangeOf(occurrence.place)}, {"kind", occurrence.definition() ? kWrite : kRead}});
  }
  return highlights;
}

json DocumentLinks(const DocumentPrograms& document) {
  json links = json::array();
  if (document.analyses.empty()) return links;
  const CrossReference& index = document.analyses.front()->index;
  for (const NameOccurrence& occurrence : index.occurrences) {
    const NamedThing& thing = index.names[occurrence.name];
    if (occurrence.place.file != document.files.front() || thing.kind != NameKind::kInclude)
      continue;
    links.push_back({{"range", RangeOf(occurrence.place)}, {"target", UriOfPath(thing.name)}});
  }
  return links;
}

}  // namespace plindo
