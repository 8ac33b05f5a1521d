#include "cli/console_host.h"

#include "cli/console_text.h"
#include "engine/common/text.h"
#include "engine/run/process_file.h"

namespace plindo {

void ConsoleHost::SetStatus(const std::string& text) {
  if (verbose_) PrintLine(err_, text);
}

namespace {

/// What the run did: the file's name, then the outcome.
std::string Outcome(const RunResult& result, const std::string& file_name) {
  switch (result.outcome) {
    case RunOutcome::kUpdated:
      return file_name + ": Program Hierarchy Updated in File!";
    case RunOutcome::kTextOut:
      return file_name + ": Program Hierarchy Written to Standard Output!";
    case RunOutcome::kMainNotFound:
      return file_name + ": Terminated, Main not found!";
    case RunOutcome::kFailed:
      break;
  }
  return file_name + ": " + result.failure.reason;
}

}  // namespace

void ConsoleHost::ShowOutcome(const RunResult& result, const std::string& file_name) {
  // A run can warn of tens of thousands of things: they are written many lines at a time.
  constexpr std::size_t kBlock = 1 << 16;
  std::string warnings;
  for (const Warning& warning : result.warnings) {
    warnings += warning.file;
    if (warning.line > 0) (warnings += ':') += std::to_string(warning.line);
    ((warnings += ": warning: ") += warning.message) += '\n';
    if (warnings.size() >= kBlock) {
      PrintText(err_, TerminalSafe(warnings));
      warnings.clear();
    }
  }
  if (!warnings.empty()) PrintText(err_, TerminalSafe(warnings));
  if (result.outcome == RunOutcome::kUpdated && result.unchanged) {
    PrintLine(err_, file_name + ": the program hierarchy is up to date");
    return;
  }
  if (verbose_) {
    SetStatus("  " + Outcome(result, file_name));
    if (result.outcome == RunOutcome::kUpdated) {
      PrintLine(err_,
                file_name + " updated; the previous content is " + BackupShown(result.backup));
    }
  } else if (result.outcome == RunOutcome::kMainNotFound || result.outcome == RunOutcome::kFailed) {
    PrintLine(err_, Outcome(result, file_name));
  }
  if (result.outcome == RunOutcome::kMainNotFound) ExplainMainNotFound(result);
}

void ConsoleHost::ExplainMainNotFound(const RunResult& result) {
  PrintLine(err_,
            "No label \"" + main_label_ + "\" was found; choose the main label with --main NAME.");
  if (result.entry_candidates.empty()) return;
  std::string labels;
  for (const std::string& label : result.entry_candidates) {
    labels += (labels.empty() ? "" : ", ") + label;
  }
  PrintLine(err_, "Labels that look like entry points: " + labels);
}

// A backup beside the file as named is named as the file is; one beside the file a link
// leads to, by its whole path.
std::string ConsoleHost::BackupShown(const std::string& backup) const {
  return FolderOf(backup) == FolderOf(JoinPath(folder_, "x")) ? BareName(backup) : backup;
}

bool StreamTextSink::SetText(const std::string& text) {
  // The bytes of the names as they stand, but where a terminal would run them.
  const std::string shown = IsTerminal(out_) ? TerminalSafe(text) : text;
  return std::fwrite(shown.data(), 1, shown.size(), out_) == shown.size() && std::fflush(out_) == 0;
}

}  // namespace plindo
