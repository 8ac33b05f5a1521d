#include "cli/console_host.h"

#include "engine/process_file.h"

namespace plindo {

void ConsoleHost::SetStatus(const std::string& text) {
  if (!verbose_) return;
  std::fwrite(text.data(), 1, text.size(), err_);
  std::fputc('\n', err_);
  std::fflush(err_);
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
  if (verbose_) {
    SetStatus("  " + Outcome(result, sFName));
  } else if (result.outcome == RunOutcome::kMainNotFound || result.outcome == RunOutcome::kFailed) {
    const std::string text = Outcome(result, sFName) + "\n";
    std::fwrite(text.data(), 1, text.size(), err_);
  }
}

bool StreamClipboard::SetText(const std::string& text) {
  return std::fwrite(text.data(), 1, text.size(), out_) == text.size() && std::fflush(out_) == 0;
}

}  // namespace plindo
