#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace plindo {

using nlohmann::json;

/// A conversation with the language server: messages queued, framed as the editor frames
/// them, then read by the server in one go; its answers parsed back.
class LspSession {
 public:
  /// Starts with initialize (rootUri `root`, the given initialization options) and initialized.
  explicit LspSession(const std::string& root, const json& options = json::object());

  /// Queues a request; returns its id.
  int Request(const std::string& method, const json& params);
  void Notify(const std::string& method, const json& params);
  /// Queues bytes as they stand, header and all.
  void Raw(const std::string& bytes) { input_ += bytes; }
  /// Queues shutdown and exit.
  void End();

  /// Runs the server over everything queued.
  void Run();

  /// The answer to request `id` (null when there is none).
  json Response(int id) const;
  json Result(int id) const { return Response(id).value("result", json()); }
  /// The answers that carry no id of ours: errors of messages that had none.
  std::vector<json> Unnumbered() const;
  /// The diagnostics published last for `uri`.
  json Diagnostics(const std::string& uri) const;
  /// How many times diagnostics were published for `uri`.
  int Publications(const std::string& uri) const;
  int ExitCode() const { return exit_code_; }

 private:
  std::string input_;
  int next_id_ = 1;
  std::vector<json> output_;
  int exit_code_ = -1;
};

/// The framed form of a message body.
std::string Framed(const std::string& body);

/// The file: URI of a path.
std::string Uri(const std::string& path);

/// The position of the `nth` (from 0) occurrence of `word` on line `line` (from 1) of `text`.
json PositionOf(const std::string& text, int line, const std::string& word, int nth = 0);

}  // namespace plindo
