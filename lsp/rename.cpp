#include <cctype>
#include <set>
#include <tuple>

#include "engine/common/text.h"
#include "lsp/features.h"
#include "lsp/request_error.h"
#include "lsp/uri.h"

namespace plindo {
namespace {

bool Inside(const std::string& path, const std::string& folder) {
  const std::string prefix = PlainPath(folder) + kPathSeparator;
  return path.compare(0, prefix.size(), prefix) == 0;
}

/// The name under the position; a RequestError when it is none the user may rename: an
/// include, a psect, a name defined nowhere or in a file outside `root` (a processor header's
/// register, say, which the assembler's own files define).
NameAt RenamableName(const DocumentPrograms& document, const json& params,
                     const std::string& root) {
  const NameAt name = FindNameAt(document, params.value("position", json::object()));
  if (name.analysis == nullptr) throw RequestError{kRequestFailed, "no name to rename here"};
  const CrossReference& index = name.analysis->index;
  const NamedThing& thing = index.names[index.occurrences[name.occurrence].name];
  if (thing.kind == NameKind::kInclude || thing.kind == NameKind::kPsect) {
    throw RequestError{kRequestFailed, "only labels, macros, defines and symbols are renamed"};
  }
  if (thing.definitions.empty()) {
    throw RequestError{kRequestFailed, thing.name + " is defined nowhere: it cannot be renamed"};
  }
  const std::string folder = root.empty() ? FolderOf(document.path) : root;
  for (const int32_t definition : thing.definitions) {
    const std::string& file = index.files[index.occurrences[definition].place.file];
    if (!Inside(file, folder)) {
      throw RequestError{kRequestFailed, thing.name + " is defined in " + BareName(file) +
                                             ", outside the workspace: it cannot be renamed"};
    }
  }
  return name;
}

/// Letters, digits and "_" and "?", not starting with a digit: a name every dialect reads.
bool IsName(const std::string& text) {
  if (text.empty() || std::isdigit(static_cast<unsigned char>(text.front()))) return false;
  for (const char c : text) {
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '?') return false;
  }
  return true;
}

/// Whether the program's files declare `name` shared between modules (GLOBAL, EXTERN).
bool Shares(const CrossReference& index, int32_t name) {
  for (const int32_t use : index.names[name].uses) {
    if (index.occurrences[use].role == NameRole::kDeclaration) return true;
  }
  return false;
}

}  // namespace

json PrepareRename(const DocumentPrograms& document, const json& params, const std::string& root) {
  const NameAt name = RenamableName(document, params, root);
  const NameOccurrence& occurrence = name.analysis->index.occurrences[name.occurrence];
  return {{"range", RangeOf(occurrence.place)},
          {"placeholder", name.analysis->index.names[occurrence.name].name}};
}

json Rename(const DocumentPrograms& document, const json& params, const std::string& root,
            const Analyses& workspace) {
  const NameAt under = RenamableName(document, params, root);
  const std::string new_name = params.at("newName").get<std::string>();
  if (!IsName(new_name)) {
    throw RequestError{kRequestFailed, "\"" + new_name + "\" is no name the assembler reads"};
  }
  const CrossReference& first = under.analysis->index;
  const std::string name = first.names[first.occurrences[under.occurrence].name].name;
  // The document's programs, and the other modules that share the name as well.
  std::vector<const ProgramAnalysis*> programs = document.analyses;
  if (Shares(first, first.occurrences[under.occurrence].name)) {
    for (const std::shared_ptr<const ProgramAnalysis>& program : workspace) {
      const int32_t found = program->index.Find(name);
      if (found >= 0 && Shares(program->index, found)) programs.push_back(program.get());
    }
  }
  json changes = json::object();
  std::set<std::tuple<std::string, int32_t, int32_t>> seen;
  for (const ProgramAnalysis* program : programs) {
    const CrossReference& index = program->index;
    const int32_t found = index.Find(name);
    if (found < 0) continue;
    const NamedThing& thing = index.names[found];
    for (const std::vector<int32_t>* occurrences : {&thing.definitions, &thing.uses}) {
      for (const int32_t at : *occurrences) {
        const NamePlace& place = index.occurrences[at].place;
        if (!seen.insert({index.files[place.file], place.line, place.column}).second) continue;
        changes[UriOfPath(index.files[place.file])].push_back(
            {{"range", RangeOf(place)}, {"newText", new_name}});
      }
    }
  }
  return {{"changes", changes}};
}

}  // namespace plindo
