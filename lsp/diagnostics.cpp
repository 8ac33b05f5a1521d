#include <optional>

#include "engine/common/worst_case.h"
#include "lsp/features.h"
#include "lsp/routine_facts.h"
#include "lsp/uri.h"

namespace plindo {
namespace {

constexpr int kError = 1;
constexpr int kWarning = 2;

json Diagnostic(json range, int severity, const std::string& code, const std::string& message) {
  return {{"range", std::move(range)},
          {"severity", severity},
          {"source", "plindo"},
          {"code", code},
          {"message", message}};
}

/// Where the main routine's label stands; none when there is no main routine.
std::optional<NamePlace> EntryPlace(const ProgramAnalysis& analysis) {
  if (!analysis.flow.flow || analysis.flow.flow->graph.roots.empty()) return std::nullopt;
  const NamePlace place = RoutinePlace(analysis, analysis.flow.flow->graph.roots.front().routine);
  if (place.file < 0 || place.file >= static_cast<int32_t>(analysis.index.files.size()))
    return std::nullopt;
  return place;
}

/// A diagnostic of `file` at `line`; one without a line goes on the main label when it
/// stands in that file, else on the file's first line.
void Add(const ProgramAnalysis& analysis, std::map<std::string, json>& by_uri,
         const std::string& file, int64_t line, int severity, const std::string& code,
         const std::string& message) {
  const std::string path = file.empty() ? analysis.chosen_path : PlainPath(file);
  json range = LineRange(static_cast<int32_t>(line));
  if (line <= 0) {
    const std::optional<NamePlace> entry = EntryPlace(analysis);
    if (entry && PlainPath(analysis.index.files[entry->file]) == path) range = RangeOf(*entry);
  }
  by_uri[UriOfPath(path)].push_back(Diagnostic(std::move(range), severity, code, message));
}

/// The error on the main routine's label when the worst case passes the processor's limit; a
/// warning there when it is within the limit but only the least it can be.
void AddStackError(const ProgramAnalysis& analysis, std::map<std::string, json>& by_uri) {
  const std::optional<NamePlace> entry = EntryPlace(analysis);
  if (!entry) return;
  const FlowAnalysis& flow = *analysis.flow.flow;
  const StackVerdict verdict = VerdictOf(flow.worst);
  if (verdict.Passes()) return;
  const int32_t main = flow.graph.roots.front().routine;
  if (verdict.state == StackState::kLowerBound) {
    by_uri[UriOfPath(analysis.index.files[entry->file])].push_back(
        Diagnostic(RangeOf(*entry), kWarning, "stack",
                   "worst case at least " + std::to_string(flow.worst.depth) + " of " +
                       std::to_string(verdict.limit) +
                       " levels, a lower bound only: " + ReasonsText(flow.worst)));
    return;
  }
  const std::string worst = verdict.state == StackState::kUnbounded
                                ? std::string("worst case, unbounded through recursion,")
                                : "worst case " + std::to_string(flow.worst.depth);
  by_uri[UriOfPath(analysis.index.files[entry->file])].push_back(
      Diagnostic(RangeOf(*entry), kError, "stack",
                 worst + " passes the limit of " + std::to_string(verdict.limit) +
                     " levels; deepest chain: " + ChainText(analysis, main)));
}

}  // namespace

void CollectDiagnostics(const ProgramAnalysis& analysis, std::map<std::string, json>& by_uri) {
  for (const std::string& file : analysis.index.files)
    by_uri.emplace(UriOfPath(file), json::array());
  for (const Warning& warning : analysis.warnings) {
    Add(analysis, by_uri, warning.file, warning.line, kWarning, warning.kind, warning.message);
  }
  if (!analysis.failure.reason.empty()) {
    Add(analysis, by_uri, analysis.failure.file, analysis.failure.line, kError, "failure",
        analysis.failure.reason);
  }
  AddStackError(analysis, by_uri);
}

}  // namespace plindo
