#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "lsp/features.h"
#include "lsp/overlay_file_system.h"
#include "lsp/program_analysis.h"
#include "lsp/programs.h"

namespace plindo {

/// The language server: answers each message of the editor, keeping the documents it has
/// open and the last analysis of every program of the workspace.
class Server {
 public:
  Server(FileSystem& disk, std::ostream& out) : files_(disk), out_(out) {}

  /// Handles one message body, writing what it answers or announces.
  void Handle(const std::string& body);
  /// Answers a message whose header could not be read.
  void RejectHeader();

  /// Analyses what the editor has changed since the last analysis and publishes the
  /// diagnostics; the changes wait for it, so that a burst of edits costs one analysis.
  void Analyze();

  bool Exited() const { return exited_; }
  /// 0 after shutdown and exit, 1 when the editor left without a shutdown.
  int ExitCode() const { return shut_down_ ? 0 : 1; }
  /// The editor's process id from initialize; 0 when it gave none.
  int64_t ClientProcess() const { return client_process_; }

 private:
  void Dispatch(const nlohmann::json& message);
  nlohmann::json Answer(const std::string& method, const nlohmann::json& params);
  void Notice(const std::string& method, const nlohmann::json& params);
  void Send(nlohmann::json message);
  void Fail(const nlohmann::json& id, int code, const std::string& message);

  nlohmann::json Initialize(const nlohmann::json& params);
  void UseSettings(const nlohmann::json& section);
  void FindAndAnalyze();
  /// Analyses again the programs that read `path`; false when none does (a new source
  /// makes the server look for the programs again).
  bool DocumentChanged(const std::string& path);
  void Publish();
  DocumentPrograms ProgramsOf(const nlohmann::json& params) const;
  DocumentPrograms ProgramsOfPath(const std::string& path) const;
  nlohmann::json Calls(const nlohmann::json& params, bool incoming) const;
  nlohmann::json ExecuteCommand(const nlohmann::json& params) const;

  OverlayFileSystem files_;
  std::ostream& out_;
  std::string root_;
  ServerSettings settings_ = ReadServerSettings(nullptr);
  std::vector<ProgramAnalysis> analyses_;
  std::map<std::string, nlohmann::json> published_;
  bool rediscover_ = false;        // look for the programs again at the next analysis
  std::set<std::string> changed_;  // the documents changed since the last analysis  // the
                                   // diagnostics each file was given last
  bool initialized_ = false;
  bool shut_down_ = false;
  bool exited_ = false;
  int64_t client_process_ = 0;
};

/// Reads messages from `in` until exit or the end of the input; returns the exit code.
/// `watch_client` is handed the editor's process id once initialize names one.
int RunServer(std::istream& in, std::ostream& out, FileSystem& disk,
              const std::function<void(int64_t)>& watch_client);

}  // namespace plindo
