#pragma once

#include <string>

namespace plindo {

struct RunResult;

/// What a run needs of the front end that starts it (the window, the command line, a test).
class Host {
 public:
  virtual ~Host() = default;
  /// Replaces the one-line status text. A run does not wait for it to be seen: a front end
  /// may skip a text that a later one replaces within a moment.
  virtual void SetStatus(const std::string& text) = 0;
  /// False when progress texts are thrown away, so that a run need not build them.
  virtual bool ShowsProgress() const { return true; }
  virtual void SetBusy(bool busy) = 0;
  /// The folder against which include names are resolved first.
  virtual std::string CurrentFolder() const = 0;
  /// Tells the user how the run on file_name ended, in the front end's own words; called
  /// while the busy pointer is still shown.
  virtual void ShowOutcome(const RunResult& result, const std::string& file_name) = 0;
};

}  // namespace plindo
