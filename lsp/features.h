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
/// The name under the position in each program that reads the document.
std::vector<NameAt> NamesAt(const DocumentPrograms& document, const json& position);

/// The lines of a file from `first` (from 1), `count` at most; none when it cannot be read.
std::vector<std::string> LinesOf(OverlayFileSystem& files, const std::string& path, int32_t first,
                                 int count);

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

/// The names of the program and the words of the assembler that fit where the cursor is.
json Completion(const DocumentPrograms& document, const json& params, OverlayFileSystem& files);
/// A macro of the document's programs and the parameters its defining line names ("" and ""
/// when there is no macro of that name).
struct MacroSignature {
  std::string name;
  std::string parameters;  // as written: "port, pin, pause"
};
MacroSignature MacroAt(const DocumentPrograms& document, const std::string& name,
                       OverlayFileSystem& files);
/// The parameters of the macro invoked on the cursor's line, the one the cursor is in active.
json SignatureHelp(const DocumentPrograms& document, const json& params, OverlayFileSystem& files);

/// The name under the cursor's range, when every file that defines it lies in `root` (the
/// document's folder when it is ""): names of a processor header or defined nowhere are
/// refused with a RequestError.
json PrepareRename(const DocumentPrograms& document, const json& params, const std::string& root);
/// The edits that give that name `newName` wherever the document's programs, and the modules
/// of the workspace that share it, write it.
json Rename(const DocumentPrograms& document, const json& params, const std::string& root,
            const Analyses& workspace);

/// The kinds of the semantic tokens: "comment" alone.
json SemanticTokensLegend();
/// The lines of the document that conditional assembly leaves out, each a "comment" token.
json SemanticTokens(const DocumentPrograms& document, OverlayFileSystem& files);

/// The diagnostics of every file of the programs, by URI; files without any get [].
void CollectDiagnostics(const ProgramAnalysis& analysis, std::map<std::string, json>& by_uri);

}  // namespace plindo
