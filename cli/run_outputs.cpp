#include "cli/run_outputs.h"

#include <algorithm>
#include <vector>

#include "cli/console_text.h"
#include "engine/common/file_reading.h"
#include "engine/common/text.h"
#include "engine/common/worst_case.h"
#include "engine/files/hierarchy_block.h"
#include "engine/output/call_graph_view.h"
#include "engine/output/dot_output.h"
#include "engine/output/json_output.h"

namespace plindo {
namespace {

/// The lines of a file's text, as every source is read; a diff shows the file's bytes as they
/// stand, so a byte-order mark stays at the front of the first line.
std::vector<std::string> Lines(const std::string& text) {
  LineReader reader(text);
  std::vector<std::string> lines;
  for (std::string_view line; reader.Next(line);) lines.emplace_back(line);
  if (reader.HasByteOrderMark()) {
    if (lines.empty()) lines.emplace_back();
    lines.front().insert(0, kByteOrderMark);
  }
  return lines;
}

/// The diff goes with the tree; beside JSON or DOT it goes to standard error, so that
/// standard output still parses.
int CheckBlock(RunContext& ctx, const RunResult& result, const std::string& chosen_path,
               std::FILE* diff_out, std::FILE* err) {
  const std::string name = BareName(chosen_path);
  if (!result.marker) {
    PrintLine(err, name + ": no \"program hierarchy\" marker line, so no block to check");
    return kExitStale;
  }
  const std::string path = ctx.files.ResolveLinks(chosen_path);
  const std::string diff =
      UnifiedDiff(ReadAll(ctx.files, path), RenderUpdate(ctx, result.hierarchy, path), name);
  if (diff.empty()) return kExitDone;
  PrintText(diff_out, diff);
  PrintLine(err, name + ": the program hierarchy is stale; --update writes the new one");
  return kExitStale;
}

/// "mainline -> a -> b, then hipriisr -> h": the chains that make up the worst case.
std::string DeepestChains(const CallGraphView& view) {
  std::string chains;
  for (const ViewRoot& root : view.roots) {
    if (!chains.empty()) chains += ", then ";
    for (std::size_t i = 0; i < root.path.size(); ++i)
      chains += (i > 0 ? " -> " : "") + root.path[i];
  }
  return chains;
}

int GateStack(const CliOptions& options, const CallGraphView& view, const std::string& name,
              std::FILE* err) {
  if (*options.max_stack == "auto" && !view.processor) {
    // A guessed limit would pass a program that overflows a smaller stack.
    PrintLine(err, "plindo-cli: --max-stack auto needs the processor, and " + name +
                       " names none: add \"list p=\" or \"processor\" to it, or give "
                       "--processor NAME or --max-stack N");
    return kExitUsage;
  }
  const StackVerdict verdict = *options.max_stack == "auto"
                                   ? VerdictOf(view.worst)
                                   : VerdictOf(view.worst, std::stoi(*options.max_stack));
  if (verdict.Passes()) return kExitDone;
  if (verdict.state == StackState::kLowerBound) {
    // A figure that may be deeper than it says proves nothing, however far below the limit.
    PrintLine(err, name + ": the worst case is at least " + std::to_string(view.worst.depth) +
                       ", which cannot be shown within the stack limit of " +
                       std::to_string(verdict.limit) + ": " + ReasonsText(view.worst));
    return kExitLowerBound;
  }
  const std::string worst = verdict.state == StackState::kUnbounded
                                ? std::string("the worst case, unbounded through recursion,")
                                : "the worst case " + std::to_string(view.worst.depth);
  PrintLine(err, name + ": " + worst + " passes the stack limit of " +
                     std::to_string(verdict.limit) + ": " + DeepestChains(view));
  return kExitStackLimit;
}

/// The routine --root names, in the case the source writes it; "" after saying which routines
/// it may have meant when it names none. A name written exactly so wins over one that
/// differs in letter case only: a case-sensitive source may hold both as two routines.
std::string RootRoutine(const CallGraphView& view, const std::string& wanted, std::FILE* err) {
  for (const ViewRoutine& routine : view.routines) {
    if (routine.name == wanted) return routine.name;
  }
  for (const ViewRoutine& routine : view.routines) {
    if (EqualsIgnoringCase(routine.name, wanted)) return routine.name;
  }
  // The routines that share the longest start with the name.
  std::vector<std::string> near;
  for (std::size_t letters = wanted.size(); letters > 0 && near.empty(); --letters) {
    for (const ViewRoutine& routine : view.routines) {
      if (routine.name.size() >= letters &&
          EqualsIgnoringCase(routine.name.substr(0, letters), wanted.substr(0, letters))) {
        near.push_back(routine.name);
      }
    }
  }
  std::sort(near.begin(), near.end());
  std::string text = "plindo-cli: --root " + wanted + ": no routine has that name";
  for (std::size_t i = 0; i < near.size(); ++i)
    text += (i == 0 ? "; did you mean " : ", ") + near[i];
  PrintLine(err, text + (near.empty() ? "" : "?"));
  return "";
}

}  // namespace

bool PrintsTree(const CliOptions& options) { return options.format == "tree" && !options.check; }

int FinishRun(const CliOptions& options, RunContext& ctx, const RunResult& result,
              const std::string& chosen_path, std::FILE* out, std::FILE* err) {
  if (result.outcome == RunOutcome::kMainNotFound) return kExitMainNotFound;
  if (result.outcome == RunOutcome::kFailed) return kExitFailed;
  // The tree text needs no graph view, and most runs print only the tree.
  const bool viewed = options.format != "tree" || options.max_stack.has_value();
  const CallGraphView view =
      viewed ? ViewOf(result.hierarchy, result.processor, result.flow, chosen_path)
             : CallGraphView();
  if (options.format == "json") PrintText(out, JsonOutput(view, result.hierarchy, result.warnings));
  if (options.format == "dot") {
    const std::string root = options.root.empty() ? "" : RootRoutine(view, options.root, err);
    if (!options.root.empty() && root.empty()) return kExitUsage;
    PrintText(out, DotOutput(view, {options.depth, root}));
  }
  int code = kExitDone;
  if (options.check) {
    code = CheckBlock(ctx, result, chosen_path, options.format == "tree" ? out : err, err);
  }
  if (code == kExitDone && options.max_stack) {
    code = GateStack(options, view, BareName(chosen_path), err);
  }
  return code;
}

std::string UnifiedDiff(const std::string& before, const std::string& after,
                        const std::string& name) {
  if (before == after) return "";
  const std::vector<std::string> a = Lines(before), b = Lines(after);
  std::size_t head = 0;
  while (head < a.size() && head < b.size() && a[head] == b[head]) ++head;
  std::size_t tail = 0;
  while (tail < a.size() - head && tail < b.size() - head &&
         a[a.size() - 1 - tail] == b[b.size() - 1 - tail]) {
    ++tail;
  }
  // Three lines of context on each side, as diff -u gives.
  const std::size_t from = head >= 3 ? head - 3 : 0;
  const std::size_t after_a = std::min(a.size(), a.size() - tail + 3);
  const std::size_t after_b = std::min(b.size(), b.size() - tail + 3);
  std::string diff = "--- " + name + "\n+++ " + name + " (after --update)\n";
  diff += "@@ -" + std::to_string(from + 1) + "," + std::to_string(after_a - from) + " +" +
          std::to_string(from + 1) + "," + std::to_string(after_b - from) + " @@\n";
  for (std::size_t i = from; i < head; ++i) diff += " " + a[i] + "\n";
  for (std::size_t i = head; i < a.size() - tail; ++i) diff += "-" + a[i] + "\n";
  for (std::size_t i = head; i < b.size() - tail; ++i) diff += "+" + b[i] + "\n";
  for (std::size_t i = a.size() - tail; i < after_a; ++i) diff += " " + a[i] + "\n";
  return diff;
}

}  // namespace plindo
