#include "engine/first_pass.h"

#include "engine/hierarchy_block.h"
#include "engine/include_files.h"
#include "engine/line_end_repair.h"
#include "engine/source_lines.h"
#include "engine/text.h"

namespace plindo {
namespace {

bool IsIncludeOrMacro(std::string_view word) {
  return EqualsIgnoringCase(word, "#include") || EqualsIgnoringCase(word, "include") ||
         EqualsIgnoringCase(word, "macro");
}

void RecordMacroDefinition(AnalysisState& state) {
  state.lstMacros.Add(std::string(state.lstLine.Entry(0)));
  state.MacroCalls.Add("");
  CList& params = state.MacroParams.Add("");
  for (int32_t k = 2; k < state.lstLine.Count(); ++k)
    params.Add(std::string(state.lstLine.Entry(k)));
}

void ReadFile(RunContext& ctx, const std::string& path, bool chosen) {
  AnalysisState& state = ctx.state;
  // "include" and "#include" hold "lu", "macro" holds "cr": other lines need no look, but
  // for the marker in the chosen file.
  SourceLines lines(ctx, path, {{'l', 'u'}, {'c', 'r'}});
  while (chosen && !state.bPHFound ? lines.ReadLine() : lines.ReadWatchedLine()) {
    if (chosen && !state.bPHFound && IsMarkerLine(lines.Raw())) {
      state.bPHFound = true;
    }
    if (!MayHaveMnemonic(lines.Raw(), IsIncludeOrMacro)) continue;
    lines.Tokenize();
    const std::string_view directive = state.lstLine.Entry(1);
    if (EqualsIgnoringCase(directive, "#include") || EqualsIgnoringCase(directive, "include")) {
      if (state.lstLine.Count() >= 3) AddFile(ctx, std::string(state.lstLine.Entry(2)));
    } else if (EqualsIgnoringCase(directive, "macro")) {
      RecordMacroDefinition(state);
    }
  }
}

}  // namespace

void FirstPass(RunContext& ctx, const std::string& sFName) {
  // Includes queued while a file is read are read later in this same pass.
  ForEachQueuedFile(ctx, sFName, ": Getting Macro Names...", [&](const std::string& path) {
    FixLineEnds(ctx.files, path, CheckLineEnds(ctx.files, path, ctx.line_ends));
    ReadFile(ctx, path, BareName(path) == sFName);
  });
}

}  // namespace plindo
