#pragma once

#include <functional>
#include <mutex>
#include <string>

#include <nlohmann/json.hpp>

namespace plindo {

/// The editor's progress report while analyses run ($/progress): begun once the editor has
/// created the token, ended when the analyses asked for are done. The server asks for the
/// token; the worker's thread tells of the end.
class AnalysisProgress {
 public:
  /// `send` writes a notification to the editor.
  explicit AnalysisProgress(std::function<void(const nlohmann::json&)> send)
      : send_(std::move(send)) {}

  /// An analysis is asked for: the token for the editor to create, or "" when a report is
  /// open already.
  std::string Posted();
  /// The editor created the token: the report begins (and ends at once when the analyses
  /// are done by now).
  void Created();
  /// The editor would not create it: no report.
  void Refused();
  /// The analyses asked for are done.
  void Done();

 private:
  void Notify(const nlohmann::json& value);

  enum class State { kNone, kCreating, kBegun };
  std::function<void(const nlohmann::json&)> send_;
  std::mutex mutex_;
  State state_ = State::kNone;
  bool done_ = false;  // while the token is created
  std::string token_;
  int next_ = 1;
};

}  // namespace plindo
