#pragma once

#include <map>
#include <string>

#include "platform/file_system.h"

namespace plindo {

/// The disk as the editor shows it: an open document is read from the editor's text, every
/// other file from the disk below. Nothing is ever written: every operation that would
/// change the disk fails.
class OverlayFileSystem : public FileSystem {
 public:
  explicit OverlayFileSystem(FileSystem& disk) : disk_(disk) {}

  void Open(const std::string& path, std::string text);
  void Close(const std::string& path);
  /// The text of an open document, nullptr when `path` is not open.
  const std::string* Document(const std::string& path) const;

  std::unique_ptr<InputFile> OpenForReading(const std::string& path,
                                            std::error_code& error) override;
  std::unique_ptr<OutputFile> CreateReplacement(const std::string& target,
                                                std::error_code& error) override;
  void Rename(const std::string& from, const std::string& to, std::error_code& error) override;
  void Link(const std::string& from, const std::string& to, std::error_code& error) override;
  void Remove(const std::string& path, std::error_code& error) override;
  void SyncFolder(const std::string& folder, std::error_code& error) override;
  std::string ResolveLinks(const std::string& path) override { return disk_.ResolveLinks(path); }
  bool IsWritable(const std::string&) override { return false; }
  bool IsFile(const std::string& path) override;
  bool Exists(const std::string& path) override;
  bool IsFolder(const std::string& path) override { return disk_.IsFolder(path); }
  std::vector<std::string> ListFolder(const std::string& folder) override;

 private:
  FileSystem& disk_;
  std::map<std::string, std::string> documents_;  // by their plain paths
};

}  // namespace plindo
