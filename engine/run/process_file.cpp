#include "engine/run/process_file.h"

#include <algorithm>
#include <exception>
#include <new>
#include <unordered_set>

#include "engine/classic/call_analysis.h"
#include "engine/classic/generate_hierarchy.h"
#include "engine/classic/named_processor.h"
#include "engine/common/errors.h"
#include "engine/common/text.h"
#include "engine/files/hierarchy_block.h"
#include "engine/flow/flow_analysis.h"
#include "engine/output/hierarchy_text.h"
#include "engine/output/text_out.h"
#include "engine/run/written_lines.h"

namespace plindo {
namespace {

/// Up to five labels that look like entry points: they call others and no one calls them.
std::vector<std::string> EntryCandidates(Subroutines& subs) {
  std::unordered_set<std::string> called;
  for (int32_t i = 0; i < subs.labels.Count(); ++i) {
    for (const std::string& callee : subs.SubCalls.Item(i).Items()) called.insert(callee);
  }
  std::vector<std::string> candidates;
  for (int32_t i = 0; i < subs.labels.Count() && candidates.size() < 5; ++i) {
    const std::string& label = subs.labels.Entry(i);
    if (subs.SubCalls.Item(i).Count() > 0 && called.count(label) == 0 &&
        std::find(candidates.begin(), candidates.end(), label) == candidates.end()) {
      candidates.push_back(label);
    }
  }
  return candidates;
}

/// Moves the lines of the chosen file that the run keeps to where the block update wrote them.
void MoveToWrittenLines(RunContext& ctx, RunResult& result, const std::string& chosen_path,
                        const std::string& backup) {
  const std::string written_path = ctx.files.ResolveLinks(chosen_path);
  std::vector<int64_t> written;
  auto move = [&](int64_t& line) {
    if (line <= 0) return;
    if (written.empty()) written = WrittenLines(ctx.files, backup, written_path);
    if (line < static_cast<int64_t>(written.size())) line = written[line];
  };
  for (Warning& warning : ctx.warnings) {
    if (warning.file == chosen_path) move(warning.line);
  }
  if (!result.flow) return;
  for (FlowRoutine& routine : result.flow->graph.routines) {
    if (routine.start >= 0 && result.flow->files[routine.file] == chosen_path) {
      int64_t line = routine.line;
      move(line);
      routine.line = static_cast<int32_t>(line);
    }
  }
}

RunResult RunPasses(RunContext& ctx, TextSink& clipboard, const std::string& sPath) {
  const std::string chosen_path = JoinPath(sPath, ctx.file_name);
  RunResult result;
  std::optional<Hierarchy> hierarchy;
  bool marker_found = false;
  if (ctx.settings.flow_analysis) {
    result.flow = AnalyzeFlow(ctx, chosen_path);
    hierarchy = FlowHierarchy(ctx, *result.flow);
    marker_found = result.flow->marker_found;
    result.processor = result.flow->processor;
    result.files = result.flow->files;
    if (!hierarchy) result.entry_candidates = result.flow->graph.entry_candidates;
  } else {
    CallAnalysis analysis = AnalyzeCalls(ctx, chosen_path);
    hierarchy = GenerateHierarchy(ctx, analysis.subs);
    marker_found = analysis.files.marker_found;
    result.processor = NamedProcessor(ctx, analysis.files);
    result.files = analysis.files.paths.Entries();
    if (!hierarchy) result.entry_candidates = EntryCandidates(analysis.subs);
  }
  if (!hierarchy) {
    result.outcome = RunOutcome::kMainNotFound;
    return result;
  }
  result.outcome = RunOutcome::kTextOut;
  result.hierarchy = std::move(*hierarchy);
  if (CutHierarchy(result.hierarchy)) {
    ctx.Warn("hierarchy", chosen_path, 0,
             "the program hierarchy is cut after " + std::to_string(*result.hierarchy.cut_at) +
                 " of its " + std::to_string(result.hierarchy.entries.size()) +
                 " lines: its text would pass " + std::to_string(kMaxHierarchyTextBytes >> 20) +
                 " MB");
  }
  result.marker = marker_found;
  if (ctx.settings.auto_update && marker_found) {
    result.outcome = RunOutcome::kUpdated;
    const FileUpdate update = AlterFile(ctx, result.hierarchy, chosen_path);
    result.backup = update.backup;
    result.unchanged = !update.changed;
    if (update.changed) MoveToWrittenLines(ctx, result, chosen_path, update.backup);
  } else {
    SendHierarchyText(result.hierarchy, clipboard);
  }
  return result;
}

/// A failure that names no file is told with the file and line being read when it came.
RunResult Failed(const RunContext& ctx, std::string reason, std::string file = "",
                 int64_t line = 0) {
  if (file.empty() && !ctx.failed_in.empty()) {
    file = ctx.failed_in;
    line = ctx.failed_at;
    reason = file + (line > 0 ? ":" + std::to_string(line) : "") + ": " + reason;
  }
  RunResult result;
  result.failure = {std::move(file), line, std::move(reason)};
  return result;
}

}  // namespace

RunResult ProcessFile(RunContext& ctx, TextSink& clipboard, const std::string& sPath,
                      const std::string& file_name) {
  ctx.host.SetBusy(true);
  ctx.file_name = file_name;
  ctx.Status(": Processing...");
  ctx.warnings.clear();
  // A context may serve several runs, and the files may change between them.
  ctx.preprocessed.clear();
  ctx.failed_in.clear();
  ctx.failed_at = 0;
  RunResult result;
  try {
    result = RunPasses(ctx, clipboard, sPath);
  } catch (const PlindoError& error) {
    result = Failed(ctx, error.what(), error.File(), error.Line());
  } catch (const std::bad_alloc&) {
    result = Failed(ctx, "Out of memory");
  } catch (const std::exception& error) {
    result = Failed(ctx, error.what());
  }
  result.warnings = std::move(ctx.warnings);
  ctx.host.ShowOutcome(result, file_name);
  ctx.host.SetBusy(false);
  return result;
}

}  // namespace plindo
