/*
 * Wraps the real file system so that tests can make chosen operations fail and can see every
 * operation in order. Each public operation, and each read, write, sync and install on files it
 * opens, first goes through ShouldFail. ShouldFail records the call and may end it with an I/O
 * error before the real system is reached. Cues and the call log live on the FailingFileSystem, so
 * the wrapped files hold a reference to it and must not outlive it.
 */
#include "tests/support/failing_file_system.h"

namespace plindo {
namespace {

// Each read is checked as kRead under the path the file was opened with.
class FailingInputFile : public InputFile {
 public:
  FailingInputFile(std::unique_ptr<InputFile> inner, FailingFileSystem& files, std::string path)
      : inner_(std::move(inner)), files_(files), path_(std::move(path)) {}
  std::size_t Read(char* buffer, std::size_t size, std::error_code& error) override {
    if (files_.ShouldFail(FailingFileSystem::Operation::kRead, path_, error)) return 0;
    return inner_->Read(buffer, size, error);
  }

 private:
  std::unique_ptr<InputFile> inner_;
  FailingFileSystem& files_;
  std::string path_;
};

// Install is checked under the path of the file being replaced, not the path it is given, matching
// the header's rule for kCreate to kInstall.
class FailingOutputFile : public OutputFile {
 public:
  FailingOutputFile(std::unique_ptr<OutputFile> inner, FailingFileSystem& files, std::string path)
      : inner_(std::move(inner)), files_(files), path_(std::move(path)) {}
  void Write(std::string_view bytes, std::error_code& error) override {
    if (files_.ShouldFail(FailingFileSystem::Operation::kWrite, path_, error)) return;
    inner_->Write(bytes, error);
  }
  void Sync(std::error_code& error) override {
    if (files_.ShouldFail(FailingFileSystem::Operation::kSync, path_, error)) return;
    inner_->Sync(error);
  }
  void Install(const std::string& path, std::error_code& error) override {
    if (files_.ShouldFail(FailingFileSystem::Operation::kInstall, path_, error)) return;
    inner_->Install(path, error);
  }

 private:
  std::unique_ptr<OutputFile> inner_;
  FailingFileSystem& files_;
  std::string path_;
};

}  // namespace

// With no cues this gives false, so a test that set none cannot pass a check for failure.
bool FailingFileSystem::Failed() const {
  for (const Cue& cue : cues_) {
    if (!cue.met) return false;
  }
  return !cues_.empty();
}

// Cues are tried in the order they were added, and the first that matches decides. A matching
// cue's skip counts down before it fires: with skip 1 the first match passes and leaves 0, and the
// second fails and marks the cue met. A met cue never fires again.
bool FailingFileSystem::ShouldFail(Operation operation, const std::string& path,
                                   std::error_code& error) {
  // The call is logged before any cue is tried, so failed calls appear in Calls too.
  calls_.push_back({operation, path});
  for (Cue& cue : cues_) {
    if (cue.met || cue.operation != operation) continue;
    // An empty path_part is found in every path.
    if (path.find(cue.path_part) == std::string::npos) continue;
    if (cue.skip-- > 0) continue;
    cue.met = true;
    error = std::make_error_code(std::errc::io_error);
    return true;
  }
  return false;
}

std::unique_ptr<InputFile> FailingFileSystem::OpenForReading(const std::string& path,
                                                             std::error_code& error) {
  // A planned failure returns before the real open, and a real failure is passed on unwrapped.
  if (ShouldFail(Operation::kOpen, path, error)) return nullptr;
  std::unique_ptr<InputFile> file = RealFileSystem::OpenForReading(path, error);
  if (!file) return nullptr;
  return std::make_unique<FailingInputFile>(std::move(file), *this, path);
}

std::unique_ptr<OutputFile> FailingFileSystem::CreateReplacement(const std::string& target,
                                                                 std::error_code& error) {
  if (ShouldFail(Operation::kCreate, target, error)) return nullptr;
  std::unique_ptr<OutputFile> file = RealFileSystem::CreateReplacement(target, error);
  if (!file) return nullptr;
  return std::make_unique<FailingOutputFile>(std::move(file), *this, target);
}

void FailingFileSystem::Rename(const std::string& from, const std::string& to,
                               std::error_code& error) {
  if (ShouldFail(Operation::kRename, from, error)) return;
  RealFileSystem::Rename(from, to, error);
}

void FailingFileSystem::Link(const std::string& from, const std::string& to,
                             std::error_code& error) {
  if (ShouldFail(Operation::kLink, from, error)) return;
  RealFileSystem::Link(from, to, error);
}

void FailingFileSystem::Remove(const std::string& path, std::error_code& error) {
  if (ShouldFail(Operation::kRemove, path, error)) return;
  RealFileSystem::Remove(path, error);
}

void FailingFileSystem::SyncFolder(const std::string& folder, std::error_code& error) {
  if (ShouldFail(Operation::kSyncFolder, folder, error)) return;
  RealFileSystem::SyncFolder(folder, error);
}

// ListFolder has no error out, so a planned failure shows only as an empty list.
std::vector<std::string> FailingFileSystem::ListFolder(const std::string& folder) {
  std::error_code error;
  if (ShouldFail(Operation::kList, folder, error)) return {};
  return RealFileSystem::ListFolder(folder);
}

}  // namespace plindo
