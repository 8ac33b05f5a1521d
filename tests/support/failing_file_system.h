#pragma once

#include <string>
#include <vector>

#include "platform/file_system.h"

namespace plindo {

/// The real file system, but one chosen operation on a path holding a chosen text fails.
class FailingFileSystem : public RealFileSystem {
 public:
  enum class Operation { kNone, kOpen, kRead, kCreate, kWrite, kClose, kRename, kLink, kRemove };

  /// The `skip`+1-th matching call of `operation` on a path containing `path_part` fails,
  /// once. Several cues may wait at the same time.
  void FailOn(Operation operation, std::string path_part, int skip = 0) {
    cues_.push_back({operation, std::move(path_part), skip, false});
  }
  /// Whether every cue was met.
  bool Failed() const;

  std::unique_ptr<InputFile> OpenForReading(const std::string& path,
                                            std::error_code& error) override;
  std::unique_ptr<OutputFile> CreateNew(const std::string& path, std::error_code& error) override;
  void Rename(const std::string& from, const std::string& to, std::error_code& error) override;
  void Link(const std::string& from, const std::string& to, std::error_code& error) override;
  void Remove(const std::string& path, std::error_code& error) override;

  /// True when this call is the one to fail; sets `error` then.
  bool ShouldFail(Operation operation, const std::string& path, std::error_code& error);

 private:
  struct Cue {
    Operation operation;
    std::string path_part;
    int skip;
    bool met;
  };
  std::vector<Cue> cues_;
};

}  // namespace plindo
