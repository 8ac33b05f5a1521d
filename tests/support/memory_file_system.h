#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "platform/file_system.h"

namespace plindo {

/// A file system held in memory, for tests and fuzzing: a map from path to bytes.
///
/// Paths use "/" separators. A relative path is taken below the working folder, and "." and
/// ".." are resolved by the text alone; a path that ends in "/" names a folder only. Folders
/// exist because files lie below them ("/" always exists), so there is no empty folder, and
/// names compare with letter case, as on Linux. A path holding a NUL byte names nothing.
///
/// No operation changes the bytes of a file in place: a new content always comes under a
/// name through Install or Rename. So Link copies the bytes, which behaves exactly as a hard
/// link would, and a file opened for reading keeps the bytes it had when it was opened, as
/// an open file does on POSIX systems when its name is replaced.
class MemoryFileSystem : public FileSystem {
 public:
  explicit MemoryFileSystem(std::string working_folder = "/");

  /// Makes every Read of a file opened later hand out at most `bytes` bytes (0: as many as
  /// asked for), so that readers meet their pieces' edges in small files too.
  void SetReadSize(std::size_t bytes) { read_size_ = bytes; }

  /// Puts `bytes` under `path`, replacing a file there; throws std::invalid_argument when the
  /// path names nothing, a folder, or lies below a file.
  void Put(const std::string& path, std::string bytes);
  /// The bytes of the file under `path`, no value when there is none.
  std::optional<std::string> Get(const std::string& path) const;
  /// The absolute path, in the form Files() uses, that `path` stands for ("" for none).
  std::string PlainPath(const std::string& path) const { return Resolve(path).path; }
  /// Every file, by its absolute path.
  const std::map<std::string, std::string>& Files() const { return files_; }

  std::unique_ptr<InputFile> OpenForReading(const std::string& path,
                                            std::error_code& error) override;
  std::unique_ptr<OutputFile> CreateReplacement(const std::string& target,
                                                std::error_code& error) override;
  /// Renames files only; a folder answers errc::operation_not_supported.
  void Rename(const std::string& from, const std::string& to, std::error_code& error) override;
  void Link(const std::string& from, const std::string& to, std::error_code& error) override;
  /// Removes a file; a name that stands for nothing is no error, as with std::filesystem.
  void Remove(const std::string& path, std::error_code& error) override;
  void SyncFolder(const std::string& folder, std::error_code& error) override;
  /// There are no symbolic links here.
  std::string ResolveLinks(const std::string& path) override { return path; }
  /// There are no access rights here: whatever exists may be written.
  bool IsWritable(const std::string& path) override { return Exists(path); }
  bool IsFile(const std::string& path) override;
  bool Exists(const std::string& path) override;
  bool IsFolder(const std::string& path) override;
  /// The names directly below the folder, sorted.
  std::vector<std::string> ListFolder(const std::string& folder) override;

 private:
  friend class MemoryOutputFile;

  /// A path in its plain form: absolute, without "." and ".." parts or repeated separators.
  struct Name {
    std::string path;          // "" when the path names nothing
    bool folder_only = false;  // written with a trailing "/", "." or ".."
  };
  Name Resolve(const std::string& path) const;
  bool HasFile(const Name& name) const;
  bool HasFolder(const std::string& plain) const;
  /// Why a file cannot be put under `name`; no error when it can.
  std::error_code CannotPlace(const Name& name) const;
  /// Puts `bytes` under `path`, as Install does.
  void Place(const std::string& path, std::string bytes, std::error_code& error);

  std::string working_folder_;
  std::size_t read_size_ = 0;
  std::map<std::string, std::string> files_;
};

}  // namespace plindo
