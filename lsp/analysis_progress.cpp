/*
 * Steps one $/progress report through the states none, creating and begun, under a mutex, since
 * the server calls Posted and the worker's thread calls Done. A Done that arrives while the token
 * is being created is kept in done_, so Created then sends begin and end together.
 */
#include "lsp/analysis_progress.h"

namespace plindo {

using nlohmann::json;

std::string AnalysisProgress::Posted() {
  const std::lock_guard lock(mutex_);
  // Each request clears a pending early end, so a Done from an earlier analysis does not close the
  // report this one still needs.
  done_ = false;
  if (state_ != State::kNone) return "";
  state_ = State::kCreating;
  token_ = "plindo-analysis-" + std::to_string(next_++);
  return token_;
}

void AnalysisProgress::Created() {
  const std::lock_guard lock(mutex_);
  if (state_ != State::kCreating) return;
  Notify({{"kind", "begin"}, {"title", "Plindo"}, {"message", "analysing the programs"}});
  state_ = State::kBegun;
  if (done_) {
    Notify({{"kind", "end"}});
    state_ = State::kNone;
  }
}

void AnalysisProgress::Refused() {
  const std::lock_guard lock(mutex_);
  if (state_ == State::kCreating) state_ = State::kNone;
}

void AnalysisProgress::Done() {
  const std::lock_guard lock(mutex_);
  if (state_ == State::kCreating) {
    done_ = true;
  } else if (state_ == State::kBegun) {
    Notify({{"kind", "end"}});
    state_ = State::kNone;
  }
}

void AnalysisProgress::Notify(const json& value) {
  send_({{"jsonrpc", "2.0"},
         {"method", "$/progress"},
         {"params", {{"token", token_}, {"value", value}}}});
}

}  // namespace plindo
