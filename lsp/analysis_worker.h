#pragma once

#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>

#include "lsp/overlay_file_system.h"
#include "lsp/program_analysis.h"
#include "lsp/programs.h"

namespace plindo {

/// What one analysis is to look at: the editor's documents as they were when it was asked
/// for, and what changed since the analysis asked for before it.
struct AnalysisRequest {
  OverlayFileSystem files;
  std::string root;
  ServerSettings settings;
  bool utf16 = true;              // columns count UTF-16 code units, else bytes
  bool rediscover = false;        // look for the programs of the workspace again
  std::set<std::string> changed;  // the paths of the documents changed

  /// Takes in a newer request, so that one analysis answers both.
  void Merge(AnalysisRequest newer);
};

/// Runs the analyses on a thread of its own, one at a time, while the server goes on
/// answering from the last one finished. A request that has not started yet when a newer
/// one comes is merged into it.
class AnalysisWorker {
 public:
  /// Told on the worker's thread of every finished analysis, once Latest() gives it; gets
  /// the documents the analysis read.
  using Finished = std::function<void(const Analyses&, const OverlayFileSystem&)>;

  explicit AnalysisWorker(Finished finished);
  /// Drops a request that has not started and waits for the running analysis.
  ~AnalysisWorker();
  AnalysisWorker(const AnalysisWorker&) = delete;
  AnalysisWorker& operator=(const AnalysisWorker&) = delete;

  void Post(AnalysisRequest request);
  /// Whether no request waits for its run.
  bool Idle() const;
  /// The analyses of the last finished run; none before the first.
  std::shared_ptr<const Analyses> Latest() const;
  /// Waits until the last finished run has read version `version` of the open document
  /// `path` (or a later one), so that its places are those of the editor's text.
  void WaitForVersion(const std::string& path, int64_t version);

 private:
  void Work();
  /// Waits for the next request; none once the worker stops.
  std::optional<AnalysisRequest> Next();

  Finished finished_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable finished_run_;
  std::optional<AnalysisRequest> pending_;
  bool stopping_ = false;
  std::shared_ptr<const Analyses> latest_ = std::make_shared<const Analyses>();
  std::map<std::string, int64_t> latest_versions_;  // of the open documents the run read
  std::thread thread_;  // last, so that it starts once the members above are there
};

}  // namespace plindo
