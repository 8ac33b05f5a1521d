#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <utility>

namespace plindo {

/// Paces the progress texts of a run onto the screen. A run sends tens of thousands of texts
/// and does not return to the event loop, so each shown text costs a forced repaint; showing
/// at most one per interval keeps that cost small while the texts still appear in their order.
/// A text is shown at once when the last one shown is at least an interval old; one that comes
/// sooner waits, replaced by any later one, and is shown before the run's final text at the
/// latest. The final text is always shown, and the next run starts afresh.
class StatusPacer {
 public:
  using Clock = std::chrono::steady_clock;
  /// Twenty texts a second: smooth to the eye, a fraction of a percent of a run's time.
  static constexpr std::chrono::milliseconds kInterval{50};

  explicit StatusPacer(std::function<void(const std::string&)> show,
                       std::function<Clock::time_point()> now = Clock::now)
      : show_(std::move(show)), now_(std::move(now)) {}

  /// A progress text: shown now, or held in place of any text held before it.
  void Progress(const std::string& text);
  /// The text that ends a run: shown now, after the text still held, if any.
  void Finish(const std::string& text);

 private:
  std::function<void(const std::string&)> show_;
  std::function<Clock::time_point()> now_;
  std::optional<std::string> held_;
  /// When this run last showed a text; empty before its first.
  std::optional<Clock::time_point> last_shown_;
};

}  // namespace plindo
