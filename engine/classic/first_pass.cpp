#include "engine/classic/first_pass.h"

#include "engine/classic/source_lines.h"
#include "engine/common/file_dialects.h"
#include "engine/common/include_files.h"
#include "engine/common/instruction_set.h"
#include "engine/common/marker_line.h"
#include "engine/common/text.h"

namespace plindo {
namespace {

Directive DirectiveOf(std::string_view word) {
  const WordInfo* info = FindWord(LowerWord(word).View());
  return info == nullptr ? Directive::kNone : info->directive;
}

bool IsIncludeOrMacro(const WordInfo& info) {
  return info.directive == Directive::kInclude || info.directive == Directive::kMacro;
}

bool IsIncludeOrMacroWord(std::string_view word) {
  const WordInfo* info = FindWord(LowerWord(word).View());
  return (info != nullptr && IsIncludeOrMacro(*info)) || GluedIncludeOperand(word).has_value();
}

/// The operand of the include directive on the line, if it is one.
std::optional<std::string_view> IncludeOperand(const TokenList& line) {
  if (DirectiveOf(line.Entry(1)) == Directive::kInclude) {
    if (line.Count() < 3) return std::nullopt;
    return line.Entry(2);
  }
  return GluedIncludeOperand(line.Entry(1));
}

void Include(RunContext& ctx, FolderListings& listings, QueuedFiles& queued,
             const std::string& path, std::string_view operand, SourceLines& lines) {
  switch (AddFile(ctx, listings, queued, std::string(operand), path)) {
    case IncludeResult::kQueued:
      return;
    case IncludeResult::kNotFound:
      ctx.Warn("include", path, lines.LineNumber(),
               "include " + std::string(operand) + " was found nowhere; skipped");
      return;
    case IncludeResult::kNotARegularFile:
      ctx.Warn("include", path, lines.LineNumber(),
               "include " + std::string(operand) + " is not a regular file; skipped");
      return;
  }
}

void RecordMacroDefinition(const TokenList& line, MacroTable& macros) {
  macros.names.Add(std::string(line.Entry(0)));
  macros.MacroCalls.Add("");
  CList& params = macros.MacroParams.Add("");
  for (int32_t k = 2; k < line.Count(); ++k) params.Add(std::string(line.Entry(k)));
}

/// What decides the main routine of a pic-as program: whether a label is the main label,
/// and the label after END.
void NoteEntry(const RunContext& ctx, const TokenList& line, FirstPassResult& result,
               std::string& label_before) {
  if (line.Count() == 0) return;
  if (!line.Entry(0).empty()) {
    if (ToLowerAscii(line.Entry(0)) == ctx.settings.main_label) result.main_label_met = true;
    label_before = line.Entry(0);
  }
  if (line.Count() < 2) return;
  if (line.Count() >= 3 && result.end_label.empty() && EqualsIgnoringCase(line.Entry(1), "end")) {
    result.end_label = line.Entry(2);
  }
  const WordInfo* info = FindWord(LowerWord(line.Entry(1)).View());
  if (!label_before.empty() && line.Count() >= 3 && info != nullptr && info->flow == Flow::kJump) {
    result.stub_targets.emplace(label_before, line.Entry(2));
  }
  label_before.clear();
}

void ReadFile(RunContext& ctx, FolderListings& listings, QueuedFiles& queued,
              const std::string& path, bool chosen, FirstPassResult& result) {
  SourceFiles& files = result.files;
  // Only lines with includes and macro definitions need a look, but for the marker in the
  // chosen file.
  static const std::vector<LetterPair> kWatched = WatchedPairs(IsIncludeOrMacro);
  SourceLines lines(ctx, path, kWatched);
  const bool picas = DialectOf(ctx, path) == Dialect::kPicAs;
  std::string label_before;  // a label on a line of its own, until the next statement
  result.all_picas = result.all_picas && picas;
  while (chosen && !files.marker_found ? lines.ReadLine() : lines.ReadWatchedLine()) {
    if (chosen && !files.marker_found && IsMarkerLine(lines.Written())) files.marker_found = true;
    if (picas) {
      lines.Tokenize();
      NoteEntry(ctx, lines.Tokens(), result, label_before);
    }
    if (!MayHaveMnemonic(lines.Raw(), IsIncludeOrMacroWord)) continue;
    lines.Tokenize();
    const TokenList& line = lines.Tokens();
    if (std::optional<std::string_view> operand = IncludeOperand(line)) {
      Include(ctx, listings, queued, path, *operand, lines);
    } else if (DirectiveOf(line.Entry(1)) == Directive::kMacro) {
      RecordMacroDefinition(line, result.macros);
    }
  }
}

/// Queues the next module that is not queued yet, if one is left.
void QueueNextModule(const RunContext& ctx, std::size_t& next, QueuedFiles& queued,
                     const WorkingList& paths) {
  const std::vector<std::string>& modules = ctx.settings.modules;
  for (const int32_t count = paths.Count(); next < modules.size(); ++next) {
    queued.Queue(modules[next]);
    if (paths.Count() > count) {
      ++next;
      return;
    }
  }
}

}  // namespace

FirstPassResult FirstPass(RunContext& ctx, const std::string& chosen_path) {
  ChooseProgramDialect(ctx, chosen_path);
  FirstPassResult result;
  FolderListings listings(ctx.files);
  QueuedFiles queued(ctx.files, result.files.paths);
  queued.Queue(chosen_path);
  // Includes queued while a file is read are read later in this same pass, and so are the
  // modules, each queued once every file before it is read. Only the chosen file, the first
  // queued, may hold the marker: an include may share its bare name.
  std::size_t next_module = 0;
  WorkingList& paths = result.files.paths;
  ForEachQueuedFile(ctx, paths, ": Getting Macro Names...",
                    [&](int32_t position, const std::string& path) {
                      ReadFile(ctx, listings, queued, path, position == 0, result);
                      if (position + 1 == paths.Count()) {
                        QueueNextModule(ctx, next_module, queued, paths);
                      }
                    });
  // END names the reset vector's label; where its code only jumps on, the main routine
  // starts where it jumps to.
  if (result.all_picas && !result.main_label_met && !result.end_label.empty()) {
    auto stub = result.stub_targets.find(result.end_label);
    result.files.entry_label = stub == result.stub_targets.end() ? result.end_label : stub->second;
  }
  return result;
}

}  // namespace plindo
