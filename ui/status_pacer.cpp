/*
 * Progress shows or holds each text by the last show's age; Finish flushes a differing held text
 * and resets pacing for the next run.
 */
#include "ui/status_pacer.h"

namespace plindo {

void StatusPacer::Progress(const std::string& text) {
  const Clock::time_point now = now_();
  if (last_shown_ && now - *last_shown_ < kInterval) {
    held_ = text;
    return;
  }
  show_(text);
  held_.reset();
  last_shown_ = now;
}

void StatusPacer::Finish(const std::string& text) {
  if (held_ && *held_ != text) show_(*held_);
  show_(text);
  held_.reset();
  last_shown_.reset();
}

}  // namespace plindo
