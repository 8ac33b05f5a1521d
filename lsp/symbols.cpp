#include <set>
#include <tuple>

#include "engine/common/text.h"
#include "lsp/features.h"
#include "lsp/routine_facts.h"

namespace plindo {
namespace {

constexpr int kSymbolMethod = 6;
constexpr int kSymbolFunction = 12;
constexpr int kSymbolConstant = 14;
constexpr int kSymbolFile = 1;
constexpr int kSymbolNamespace = 3;
constexpr int kSymbolKey = 20;
// An editor shows a few dozen of the symbols found: a query of one letter in a large
// workspace would otherwise answer with tens of thousands, slowly and in much memory.
constexpr std::size_t kMaxWorkspaceSymbols = 200;

int SymbolKind(const ProgramAnalysis& analysis, const NamedThing& thing) {
  switch (thing.kind) {
    case NameKind::kMacro:
      return kSymbolMethod;
    case NameKind::kDefine:
    case NameKind::kSymbol:
      return kSymbolConstant;
    case NameKind::kInclude:
      return kSymbolFile;
    case NameKind::kPsect:
      return kSymbolNamespace;
    case NameKind::kLabel:
      break;
  }
  return analysis.Routine(thing.name) >= 0 ? kSymbolFunction : kSymbolKey;
}

json Symbol(const std::string& name, int kind, const NamePlace& place) {
  return {{"name", name},
          {"kind", kind},
          {"range", LineRange(place.line)},
          {"selectionRange", RangeOf(place)},
          {"children", json::array()}};
}

}  // namespace

json DocumentSymbols(const DocumentPrograms& document) {
  json symbols = json::array();
  if (document.analyses.empty()) return symbols;
  const ProgramAnalysis& analysis = *document.analyses.front();
  const CrossReference& index = analysis.index;
  const int32_t file = document.files.front();
  json* routine = nullptr;  // labels after a routine's label belong to it
  for (const NameOccurrence& occurrence : index.occurrences) {
    if (occurrence.place.file != file || !occurrence.definition()) continue;
    const NamedThing& thing = index.names[occurrence.name];
    const int kind = SymbolKind(analysis, thing);
    json symbol = Symbol(thing.name, kind, occurrence.place);
    if (kind == kSymbolKey && routine != nullptr) {
      (*routine)["children"].push_back(std::move(symbol));
      continue;
    }
    symbols.push_back(std::move(symbol));
    routine = kind == kSymbolFunction ? &symbols.back() : nullptr;
  }
  return symbols;
}

json WorkspaceSymbols(const Analyses& analyses, const std::string& query) {
  json symbols = json::array();
  const std::string wanted = ToLowerAscii(query);
  std::set<std::tuple<std::string, int32_t, int32_t>> seen;
  for (const std::shared_ptr<const ProgramAnalysis>& program : analyses) {
    const ProgramAnalysis& analysis = *program;
    const CrossReference& index = analysis.index;
    for (const NamedThing& thing : index.names) {
      if (thing.definitions.empty() || ToLowerAscii(thing.name).find(wanted) == std::string::npos)
        continue;
      for (const int32_t definition : thing.definitions) {
        const NamePlace& at = index.occurrences[definition].place;
        if (!seen.insert({index.files[at.file], at.line, at.column}).second) continue;
        symbols.push_back({{"name", thing.name},
                           {"kind", SymbolKind(analysis, thing)},
                           {"location", LocationOf(analysis, at)}});
        if (symbols.size() >= kMaxWorkspaceSymbols) return symbols;
      }
    }
  }
  return symbols;
}

}  // namespace plindo
