#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <streambuf>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/file_system.h"

namespace plindo {

using nlohmann::json;

/// The editor's side of the server's input: reading waits until bytes come or it is closed.
class PipeInput : public std::streambuf {
 public:
  void Write(const std::string& bytes);
  void Close();

 protected:
  int_type underflow() override;
  std::streamsize showmanyc() override;

 private:
  std::mutex mutex_;
  std::condition_variable arrived_;
  std::string queued_;
  std::string reading_;
  bool closed_ = false;
};

/// The server's output, parsed into messages as each one is flushed.
class WatchedOutput : public std::streambuf {
 public:
  /// Waits until a message is `wanted`; false when none is within half a minute.
  bool WaitFor(const std::function<bool(const json&)>& wanted);
  std::vector<json> Messages() const;

 protected:
  int_type overflow(int_type c) override;
  std::streamsize xsputn(const char* bytes, std::streamsize count) override;
  int sync() override;

 private:
  mutable std::mutex mutex_;
  std::condition_variable flushed_;
  std::string written_;
  std::vector<json> messages_;
};

/// A conversation with the language server, which runs on a thread of its own: messages are
/// queued, framed as the editor frames them, and handed over in one go when the test waits
/// for something or runs the session to its end.
class LspSession {
 public:
  /// Starts with initialize (rootUri `root`, null when it is "", the given initialization
  /// options and capabilities) and initialized; the server reads `disk`, or the real disk
  /// when none is given.
  explicit LspSession(const std::string& root, const json& options = json::object(),
                      FileSystem* disk = nullptr, const json& capabilities = json::object());
  ~LspSession();
  LspSession(const LspSession&) = delete;
  LspSession& operator=(const LspSession&) = delete;

  /// Queues a request; returns its id.
  int Request(const std::string& method, const json& params);
  void Notify(const std::string& method, const json& params);
  /// Queues bytes as they stand, header and all.
  void Raw(const std::string& bytes) { queued_ += bytes; }
  /// Queues shutdown and exit.
  void End();

  /// Hands over what is queued.
  void Flush();
  /// Hands over what is queued and waits until diagnostics are published for `uri` (for
  /// that version of the document, when given): the analysis that read it has finished.
  void WaitForDiagnostics(const std::string& uri, std::optional<int> version = std::nullopt);
  /// Hands over what is queued and waits for the answer to request `id`.
  json WaitForResponse(int id);
  /// Hands over what is queued and waits for a request of the server's own.
  json WaitForServerRequest(const std::string& method);
  /// Queues the answer to a request of the server's.
  void Reply(const json& id, const json& result);
  /// Hands over what is queued, ends the input and waits until the server has returned.
  void Run();

  /// The answer to request `id` (null when there is none).
  json Response(int id) const;
  json Result(int id) const { return Response(id).value("result", json()); }
  /// The answers that carry no id of ours: errors of messages that had none.
  std::vector<json> Unnumbered() const;
  /// The diagnostics published last for `uri`.
  json Diagnostics(const std::string& uri) const;
  /// The document versions of the diagnostics published for `uri`, in order (null: none).
  std::vector<json> PublishedVersions(const std::string& uri) const;
  int ExitCode() const { return exit_code_; }
  /// Every message the server sent, in order.
  std::vector<json> Messages() const { return output_.Messages(); }

  /// Hands over what is queued and waits for a message the server sends that is `wanted`.
  void Wait(const std::string& what, const std::function<bool(const json&)>& wanted);

 private:
  std::string queued_;
  int next_id_ = 1;
  PipeInput input_;
  WatchedOutput output_;
  RealFileSystem real_disk_;
  int exit_code_ = -1;
  std::thread server_;
};

/// The framed form of a message body.
std::string Framed(const std::string& body);

/// The file: URI of a path.
std::string Uri(const std::string& path);

/// The position of the `nth` (from 0) occurrence of `word` on line `line` (from 1) of `text`.
json PositionOf(const std::string& text, int line, const std::string& word, int nth = 0);

}  // namespace plindo
