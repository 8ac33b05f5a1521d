#include "cli/console_host.h"

#include "engine/line_ends.h"
#include "engine/process_file.h"
#include "engine/text.h"

namespace plindo {

void ConsoleHost::SetStatus(const std::string& text) {
  if (verbose_) PrintLine(text);
}

namespace {

/// What the run did: the file's name, then the outcome.
std::string Outcome(const RunResult& result, const std::string& sFName) {
  switch (result.outcome) {
    case RunOutcome::kUpdated:
      return sFName + ": Program Hierarchy Updated in File!";
    case RunOutcome::kTextOut:
      return sFName + ": Program Hierarchy Written to Standard Output!";
    case RunOutcome::kMainNotFound:
      return sFName + ": Terminated, Main not found!";
    case RunOutcome::kFailed:
      break;
  }
  return sFName + ": " + result.failure.reason;
}

}  // namespace

void ConsoleHost::ShowOutcome(const RunResult& result, const std::string& sFName) {
  for (const Warning& warning : result.warnings) {
    PrintLine(warning.file + (warning.line > 0 ? ":" + std::to_string(warning.line) : "") +
              ": warning: " + warning.message);
  }
  if (result.outcome == RunOutcome::kUpdated && result.unchanged) {
    PrintLine(sFName + ": the program hierarchy is up to date");
    return;
  }
  if (verbose_) {
    SetStatus("  " + Outcome(result, sFName));
    if (result.outcome == RunOutcome::kUpdated) {
      PrintLine(sFName + " updated; the previous content is " + BackupShown(result.backup));
    }
  } else if (result.outcome == RunOutcome::kMainNotFound || result.outcome == RunOutcome::kFailed) {
    PrintLine(Outcome(result, sFName));
  }
  if (result.outcome == RunOutcome::kMainNotFound) ExplainMainNotFound(result);
}

void ConsoleHost::ExplainMainNotFound(const RunResult& result) {
  PrintLine("No label \"" + main_label_ + "\" was found; choose the main label with --main NAME.");
  if (result.entry_candidates.empty()) return;
  std::string labels;
  for (const std::string& label : result.entry_candidates) {
    labels += (labels.empty() ? "" : ", ") + label;
  }
  PrintLine("Labels that look like entry points: " + labels);
}

// A backup beside the file as named is named as the file is; one beside the file a link
// leads to, by its whole path.
std::string ConsoleHost::BackupShown(const std::string& backup) const {
  return FolderOf(backup) == FolderOf(JoinPath(folder_, "x")) ? BareName(backup) : backup;
}

void ConsoleHost::PrintLine(const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), err_);
  std::fwrite(kTextLineEnd.data(), 1, kTextLineEnd.size(), err_);
  std::fflush(err_);
}

bool StreamClipboard::SetText(const std::string& text) {
  return std::fwrite(text.data(), 1, text.size(), out_) == text.size() && std::fflush(out_) == 0;
}

}  // namespace plindo
