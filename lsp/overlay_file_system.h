#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/file_system.h"

namespace plindo {

/// The disk as the editor shows it: an open document is read from the editor's text, every
/// other file from the disk below. Nothing is ever written: every operation that would
/// change the disk fails. A copy shares the documents' texts: it is what the analysis reads
/// while the editor goes on changing the original.
class OverlayFileSystem : public FileSystem {
 public:
  explicit OverlayFileSystem(FileSystem& disk) : disk_(&disk) {}

  void Open(const std::string& path, std::string text, int64_t version);
  void Close(const std::string& path);
  /// The text of an open document, nullptr when `path` is not open.
  const std::string* Document(const std::string& path) const;
  /// The paths of the open documents.
  std::vector<std::string> DocumentPaths() const;
  /// The editor's version of an open document, none when `path` is not open.
  std::optional<int64_t> Version(const std::string& path) const;

  std::unique_ptr<InputFile> OpenForReading(const std::string& path,
                                            std::error_code& error) override;
  std::unique_ptr<OutputFile> CreateReplacement(const std::string& target,
                                                std::error_code& error) override;
  void Rename(const std::string& from, const std::string& to, std::error_code& error) override;
  void Link(const std::string& from, const std::string& to, std::error_code& error) override;
  void Remove(const std::string& path, std::error_code& error) override;
  void SyncFolder(const std::string& folder, std::error_code& error) override;
  std::string ResolveLinks(const std::string& path) override { return disk_->ResolveLinks(path); }
  bool IsWritable(const std::string&) override { return false; }
  bool IsFile(const std::string& path) override;
  bool Exists(const std::string& path) override;
  bool IsFolder(const std::string& path) override { return disk_->IsFolder(path); }
  std::vector<std::string> ListFolder(const std::string& folder) override;
  std::string FileIdentity(const std::string& path) override { return disk_->FileIdentity(path); }

 private:
  struct OpenDocument {
    std::shared_ptr<const std::string> text;
    int64_t version;
  };
  const OpenDocument* Find(const std::string& path) const;

  FileSystem* disk_;
  std::map<std::string, OpenDocument> documents_;  // by their plain paths
};

}  // namespace plindo
