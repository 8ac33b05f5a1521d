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
#include "engine/output/clipboard_output.h"
#include "engine/run/written_lines.h"

namespace plindo {
namespace {

/// Up to five labels that look like entry points: they call others and no one calls them.
std::vector<std::string> EntryCandidates(Subroutines& subs) {
  std::unordered_set<std::string> called;
  for (int32_t i = 0; i < subs.lstSubs.Count(); ++i) {
    for (const std::string& callee : subs.SubCalls.Item(i).Items()) called.insert(callee);
  }
  std::vector<std::string> candidates;
  for (int32_t i = 0; i < subs.lstSubs.Count() && candidates.size() < 5; ++i) {
    const std::string& label = subs.lstSubs.Entry(i);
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

RunResult RunPasses(RunContext& ctx, Clipboard& clipboard, const std::string& sPath) {
  const std::string chosen_path = JoinPath(sPath, ctx.sFName);
  RunResult result;
  std::optional<Hierarchy> hierarchy;
  bool bPHFound = false;
  if (ctx.settings.bFlowAnalysis) {
    result.flow = AnalyzeFlow(ctx, chosen_path);
    hierarchy = FlowHierarchy(ctx, *result.flow);
    bPHFound = result.flow->bPHFound;
    result.processor = result.flow->processor;
    result.files = result.flow->files;
    if (!hierarchy) result.entry_candidates = result.flow->graph.entry_candidates;
  } else {
    CallAnalysis analysis = AnalyzeCalls(ctx, chosen_path);
    hierarchy = GenerateHierarchy(ctx, analysis.subs);
    bPHFound = analysis.files.bPHFound;
    result.processor = NamedProcessor(ctx, analysis.files);
    result.files = analysis.files.lstFiles.Entries();
    if (!hierarchy) result.entry_candidates = EntryCandidates(analysis.subs);
  }
  if (!hierarchy) {
    result.outcome = RunOutcome::kMainNotFound;
    return result;
  }
  result.outcome = RunOutcome::kTextOut;
  result.hierarchy = std::move(*hierarchy);
  result.marker = bPHFound;
  if (ctx.settings.bAutoUpdate && bPHFound) {
    result.outcome = RunOutcome::kUpdated;
    const FileUpdate update = AlterFile(ctx, result.hierarchy, chosen_path);
    result.backup = update.backup;
    result.unchanged = !update.changed;
    if (update.changed) MoveToWrittenLines(ctx, result, chosen_path, update.backup);
  } else {
    ClipboardPH(result.hierarchy, clipboard);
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

RunResult ProcessFile(RunContext& ctx, Clipboard& clipboard, const std::string& sPath,
                      const std::string& sFName) {
  ctx.host.SetBusy(true);
  ctx.sFName = sFName;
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
  ctx.host.ShowOutcome(result, sFName);
  ctx.host.SetBusy(false);
  return result;
}

}  // namespace plindo
