#include "lsp/analysis_worker.h"

#include <algorithm>
#include <chrono>
#include <vector>

#include "engine/common/source_kinds.h"

namespace plindo {
namespace {

std::shared_ptr<const ProgramAnalysis> Analyze(AnalysisRequest& request, const Program& program) {
  return std::make_shared<const ProgramAnalysis>(
      AnalyzeProgram(request.files, program, request.settings.classic, request.utf16));
}

bool Reads(const Analyses& analyses, const std::string& path) {
  for (const std::shared_ptr<const ProgramAnalysis>& analysis : analyses) {
    if (analysis->FileIndex(path) >= 0) return true;
  }
  return false;
}

/// Every open document gets an analysis: one that no program of the workspace reads (no
/// folder open, a file outside it or too deep in it) is a program of its own.
void AddLoneDocuments(Analyses& analyses, AnalysisRequest& request) {
  for (const std::string& path : request.files.DocumentPaths()) {
    if (Reads(analyses, path)) continue;
    analyses.push_back(Analyze(request, LoneProgram(path, request.settings)));
  }
}

Analyses AnalyzeWorkspace(AnalysisRequest& request) {
  Analyses analyses;
  if (!request.root.empty()) {
    for (const Program& program : FindPrograms(request.files, request.root, request.settings))
      analyses.push_back(Analyze(request, program));
  }
  AddLoneDocuments(analyses, request);
  return analyses;
}

/// Analyses again the programs that read a changed document, each once; the others stay
/// as they were. A changed source that no program reads may be a new program, or make one
/// an include: then the programs are looked for again.
Analyses Reanalyze(const Analyses& before, AnalysisRequest& request) {
  if (request.rediscover) return AnalyzeWorkspace(request);
  Analyses after = before;
  std::vector<bool> done(after.size(), false);
  for (const std::string& path : request.changed) {
    bool known = false;
    for (std::size_t i = 0; i < after.size(); ++i) {
      if (after[i]->FileIndex(path) < 0) continue;
      known = true;
      if (done[i]) continue;
      after[i] = Analyze(request, after[i]->program);
      done[i] = true;
    }
    if (!known && IsAssemblySource(path)) return AnalyzeWorkspace(request);
  }
  // A lone document that was closed goes with its program.
  after.erase(std::remove_if(after.begin(), after.end(),
                             [&request](const std::shared_ptr<const ProgramAnalysis>& analysis) {
                               return analysis->program.lone &&
                                      !request.files.Document(analysis->chosen_path);
                             }),
              after.end());
  AddLoneDocuments(after, request);
  return after;
}

}  // namespace

void AnalysisRequest::Merge(AnalysisRequest newer) {
  files = std::move(newer.files);
  root = std::move(newer.root);
  settings = std::move(newer.settings);
  utf16 = newer.utf16;
  rediscover = rediscover || newer.rediscover;
  changed.merge(newer.changed);
}

AnalysisWorker::AnalysisWorker(Finished finished)
    : finished_(std::move(finished)), thread_([this] { Work(); }) {}

AnalysisWorker::~AnalysisWorker() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
    pending_.reset();
  }
  wake_.notify_one();
  thread_.join();
}

void AnalysisWorker::Post(AnalysisRequest request) {
  {
    const std::lock_guard lock(mutex_);
    if (pending_) {
      pending_->Merge(std::move(request));
    } else {
      pending_.emplace(std::move(request));
    }
  }
  wake_.notify_one();
}

std::shared_ptr<const Analyses> AnalysisWorker::Latest() const {
  const std::lock_guard lock(mutex_);
  return latest_;
}

void AnalysisWorker::WaitForVersion(const std::string& path, int64_t version) {
  // Bounded all the same: an answer from older places is better than none at all.
  constexpr auto kPatience = std::chrono::seconds(30);
  std::unique_lock lock(mutex_);
  finished_run_.wait_for(lock, kPatience, [&] {
    const auto found = latest_versions_.find(path);
    return stopping_ || (found != latest_versions_.end() && found->second >= version);
  });
}

std::optional<AnalysisRequest> AnalysisWorker::Next() {
  std::unique_lock lock(mutex_);
  wake_.wait(lock, [this] { return stopping_ || pending_.has_value(); });
  if (stopping_) return std::nullopt;
  std::optional<AnalysisRequest> request = std::move(pending_);
  pending_.reset();
  return request;
}

bool AnalysisWorker::Idle() const {
  const std::lock_guard lock(mutex_);
  return !pending_.has_value();
}

void AnalysisWorker::Work() {
  while (std::optional<AnalysisRequest> request = Next()) {
    // Only this thread replaces the latest analyses, so they are read here without a lock.
    auto analyses = std::make_shared<const Analyses>(Reanalyze(*latest_, *request));
    std::map<std::string, int64_t> versions;
    for (const std::string& path : request->files.DocumentPaths())
      versions[path] = request->files.Version(path).value_or(0);
    {
      const std::lock_guard lock(mutex_);
      latest_ = analyses;
      latest_versions_ = std::move(versions);
      if (stopping_) return;
    }
    finished_run_.notify_all();
    finished_(*analyses, request->files);
  }
}

}  // namespace plindo
