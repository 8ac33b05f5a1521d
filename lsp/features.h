#pragma once

#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "lsp/overlay_file_system.h"
#include "lsp/program_analysis.h"

namespace plindo {

using nlohmann::json;

/// The programs that read a document, with the document's index in each.
struct DocumentPrograms {
  std::string path;
  std::vector<const ProgramAnalysis*> analyses;
  std::vector<int32_t> files;
};

/// The name under a position of the document in one program: the occurrence, -1 for none.
struct NameAt {
  const ProgramAnalysis* analysis = nullptr;
  int32_t occurrence = -1;
};
NameAt FindNameAt(const DocumentPrograms& document, const json& position);

// Shapes of the protocol.
json RangeOf(const NamePlace& place);
json LocationOf(const ProgramAnalysis& analysis, const NamePlace& place);
/// The whole first line of `line` (from 1) of a file: for places that name no column.
json LineRange(int32_t line);

// textDocument/definition, references and documentHighlight. A name that no program of the
// document defines leads to the modules of the workspace that define it and share it.
json Definition(const DocumentPrograms& document, const json& params, const Analyses& workspace);
json References(const DocumentPrograms& document, const json& params);
json Highlights(const DocumentPrograms& document, const json& params);

// callHierarchy/*: an item's data names the program's chosen file and the routine.
json PrepareCallHierarchy(const DocumentPrograms& document, const json& params);
json IncomingCalls(const ProgramAnalysis& analysis, int32_t routine);
json OutgoingCalls(const ProgramAnalysis& analysis, int32_t routine);

json Hover(const DocumentPrograms& document, const json& params, OverlayFileSystem& files);

json DocumentSymbols(const DocumentPrograms& document);
json WorkspaceSymbols(const Analyses& analyses, const std::string& query);

/// The command of the code lenses: the editor's own (the VS Code extension's, or one the
/// user defines), which asks the server for plindo.stackDepth and shows the answer. The
/// server does not announce it, or VS Code's client would take the name for itself.
inline constexpr char kShowStackDepthCommand[] = "plindo.showStackDepth";

/// "stack 3 · 2 callers" above each routine of the document.
json CodeLenses(const DocumentPrograms& document);
/// The stack line and the deepest chain of each root, one a line.
std::string StackDepthText(const ProgramAnalysis& analysis);

/// "Update the program hierarchy" on the chosen file of a program that holds the marker line.
json HierarchyActions(const DocumentPrograms& document, OverlayFileSystem& files);

/// Macros, conditional blocks (each branch) and routines, by whole lines.
json FoldingRanges(const DocumentPrograms& document, OverlayFileSystem& files);
/// A link on each include's name to the file it names.
json DocumentLinks(const DocumentPrograms& document);

/// The diagnostics of every file of the programs, by URI; files without any get [].
void CollectDiagnostics(const ProgramAnalysis& analysis, std::map<std::string, json>& by_uri);

}  // namespace plindo
