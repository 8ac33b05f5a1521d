#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <map>
#include <mutex>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "lsp/analysis_progress.h"
#include "lsp/analysis_worker.h"
#include "lsp/overlay_file_system.h"
#include "lsp/program_analysis.h"
#include "lsp/programs.h"

namespace plindo {

/// The language server: answers each message of the editor, keeping the documents it has
/// open. The programs of the workspace are analysed on a thread of their own; requests are
/// answered from the last analysis finished, and each finished one publishes its
/// diagnostics.
class Server {
 public:
  Server(FileSystem& disk, std::ostream& out);

  /// Handles one message body, writing what it answers or announces.
  void Handle(const std::string& body);
  /// Answers a message whose header could not be read.
  void RejectHeader();

  /// Asks for an analysis of what the editor has changed since the last call; called when
  /// the editor's input holds no further message, so that a burst of edits costs one.
  void Analyze();

  bool Exited() const { return exited_; }
  /// 0 after shutdown and exit, 1 when the editor left without a shutdown.
  int ExitCode() const { return shut_down_ ? 0 : 1; }
  /// The editor's process id from initialize; 0 when it gave none.
  int64_t ClientProcess() const { return client_process_; }

 private:
  void Dispatch(const nlohmann::json& message);
  nlohmann::json Answer(const std::string& method, const nlohmann::json& params,
                        const Analyses& analyses);
  void Notice(const std::string& method, const nlohmann::json& params);
  void Send(const nlohmann::json& message);
  /// Sends a request of the server's own to the editor; its answer comes to Answered.
  void Ask(const std::string& method, const nlohmann::json& params);
  void Answered(const nlohmann::json& message);
  /// A request about a document the editor changed since the last analysis waits for the
  /// analysis of its text: the places of an older one may name other symbols now.
  void WaitForDocument(const nlohmann::json& params);
  void AskConfiguration();
  void WatchFiles();
  void FilesChanged(const nlohmann::json& params);
  void Fail(const nlohmann::json& id, int code, const std::string& message);

  nlohmann::json Initialize(const nlohmann::json& params);
  void UseSettings(const nlohmann::json& section);
  /// On the worker's thread: the diagnostics of a finished analysis, for each file whose
  /// diagnostics or document version differ from what it was given last.
  void Publish(const Analyses& analyses, const OverlayFileSystem& files);

  OverlayFileSystem files_;
  std::ostream& out_;
  std::mutex sending_;  // one message at a time: answers and diagnostics come from two threads
  std::string root_;
  ServerSettings settings_ = ReadServerSettings(nullptr);
  bool rediscover_ = false;        // look for the programs again at the next analysis
  std::set<std::string> changed_;  // the documents changed since the last analysis
  bool initialized_ = false;
  bool shut_down_ = false;
  bool exited_ = false;
  int64_t client_process_ = 0;
  bool utf16_ = true;                // columns count UTF-16 code units, else bytes
  bool asks_configuration_ = false;  // the editor answers workspace/configuration
  bool registers_watchers_ = false;  // the editor takes file watchers registered later
  bool reports_progress_ = false;    // the editor shows progress reports the server starts
  int64_t next_request_ = 1;
  std::map<std::string, std::string> asked_;  // the methods of our requests not yet answered
  // The parameters of the diagnostics each file was given last; the worker's own.
  std::map<std::string, nlohmann::json> published_;
  AnalysisProgress progress_{[this](const nlohmann::json& message) { Send(message); }};
  AnalysisWorker worker_;  // last: its thread stops before the members above go
};

/// Reads messages from `in` until exit or the end of the input; returns the exit code.
/// `watch_client` is handed the editor's process id once initialize names one.
int RunServer(std::istream& in, std::ostream& out, FileSystem& disk,
              const std::function<void(int64_t)>& watch_client);

}  // namespace plindo
