#include "lsp/overlay_file_system.h"

#include <algorithm>
#include <cstring>

#include "engine/common/text.h"
#include "lsp/uri.h"

namespace plindo {
namespace {

/// A document's text as it was when the file was opened.
class TextFile : public InputFile {
 public:
  explicit TextFile(std::shared_ptr<const std::string> text) : text_(std::move(text)) {}
  std::size_t Read(char* buffer, std::size_t size, std::error_code& error) override {
    error.clear();
    const std::size_t count = std::min(size, text_->size() - at_);
    std::memcpy(buffer, text_->data() + at_, count);
    at_ += count;
    return count;
  }

 private:
  std::shared_ptr<const std::string> text_;
  std::size_t at_ = 0;
};

std::error_code ReadOnly() { return std::make_error_code(std::errc::read_only_file_system); }

}  // namespace

void OverlayFileSystem::Open(const std::string& path, std::string text, int64_t version) {
  documents_[PlainPath(path)] = {std::make_shared<const std::string>(std::move(text)), version};
}

void OverlayFileSystem::Close(const std::string& path) { documents_.erase(PlainPath(path)); }

const OverlayFileSystem::OpenDocument* OverlayFileSystem::Find(const std::string& path) const {
  const auto found = documents_.find(PlainPath(path));
  return found == documents_.end() ? nullptr : &found->second;
}

const std::string* OverlayFileSystem::Document(const std::string& path) const {
  const OpenDocument* document = Find(path);
  return document == nullptr ? nullptr : document->text.get();
}

std::vector<std::string> OverlayFileSystem::DocumentPaths() const {
  std::vector<std::string> paths;
  for (const auto& [path, document] : documents_) paths.push_back(path);
  return paths;
}

std::optional<int64_t> OverlayFileSystem::Version(const std::string& path) const {
  const OpenDocument* document = Find(path);
  if (document == nullptr) return std::nullopt;
  return document->version;
}

std::unique_ptr<InputFile> OverlayFileSystem::OpenForReading(const std::string& path,
                                                             std::error_code& error) {
  if (const OpenDocument* document = Find(path)) {
    error.clear();
    return std::make_unique<TextFile>(document->text);
  }
  return disk_->OpenForReading(path, error);
}

std::unique_ptr<OutputFile> OverlayFileSystem::CreateReplacement(const std::string&,
                                                                 std::error_code& error) {
  error = ReadOnly();
  return nullptr;
}

void OverlayFileSystem::Rename(const std::string&, const std::string&, std::error_code& error) {
  error = ReadOnly();
}

void OverlayFileSystem::Link(const std::string&, const std::string&, std::error_code& error) {
  error = ReadOnly();
}

void OverlayFileSystem::Remove(const std::string&, std::error_code& error) { error = ReadOnly(); }

void OverlayFileSystem::SyncFolder(const std::string&, std::error_code& error) {
  error = ReadOnly();
}

bool OverlayFileSystem::IsFile(const std::string& path) {
  return Document(path) != nullptr || disk_->IsFile(path);
}

bool OverlayFileSystem::Exists(const std::string& path) {
  return Document(path) != nullptr || disk_->Exists(path);
}

std::vector<std::string> OverlayFileSystem::ListFolder(const std::string& folder) {
  std::vector<std::string> names = disk_->ListFolder(folder);
  const std::string plain = PlainPath(folder + kPathSeparator);
  for (const auto& [path, document] : documents_) {
    if (path.size() <= plain.size() || path.compare(0, plain.size(), plain) != 0) continue;
    const std::string name = path.substr(plain.size());
    if (name.find(kPathSeparator) == std::string::npos &&
        std::find(names.begin(), names.end(), name) == names.end()) {
      names.push_back(name);
    }
  }
  return names;
}

}  // namespace plindo
