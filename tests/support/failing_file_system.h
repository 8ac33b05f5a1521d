#pragma once

#include <string>
#include <vector>

#include "platform/file_system.h"

namespace plindo {

/// The real file system, but one chosen operation on a path holding a chosen text fails.
/// Every operation is recorded, so tests can check the order of the steps as well.
class FailingFileSystem : public RealFileSystem {
 public:
  /// kCreate, kWrite, kSync and kInstall concern a new file made by CreateReplacement, and
  /// are recorded under the path of the file it is to replace.
  enum class Operation {
    kNone,
    kOpen,
    kRead,
    kCreate,
    kWrite,
    kSync,
    kInstall,
    kRename,
    kLink,
    kRemove,
    kSyncFolder,
    kList
  };
  /// One call; `path` is the source of a rename or a link.
  struct Call {
    Operation operation;
    std::string path;
  };

  /// The `skip`+1-th matching call of `operation` on a path containing `path_part` fails,
  /// once. Several cues may wait at the same time.
  void FailOn(Operation operation, std::string path_part, int skip = 0) {
    cues_.push_back({operation, std::move(path_part), skip, false});
  }
  /// Whether every cue was met.
  bool Failed() const;
  /// The calls so far, oldest first.
  const std::vector<Call>& Calls() const { return calls_; }

  std::unique_ptr<InputFile> OpenForReading(const std::string& path,
                                            std::error_code& error) override;
  std::unique_ptr<OutputFile> CreateReplacement(const std::string& target,
                                                std::error_code& error) override;
  void Rename(const std::string& from, const std::string& to, std::error_code& error) override;
  void Link(const std::string& from, const std::string& to, std::error_code& error) override;
  void Remove(const std::string& path, std::error_code& error) override;
  void SyncFolder(const std::string& folder, std::error_code& error) override;
  std::vector<std::string> ListFolder(const std::string& folder) override;

  /// Records the call; true when it is the one to fail, and sets `error` then.
  bool ShouldFail(Operation operation, const std::string& path, std::error_code& error);

 private:
  struct Cue {
    Operation operation;
    std::string path_part;
    int skip;
    bool met;
  };
  std::vector<Cue> cues_;
  std::vector<Call> calls_;
};

}  // namespace plindo
