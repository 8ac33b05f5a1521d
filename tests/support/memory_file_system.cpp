#include "tests/support/memory_file_system.h"

#include <algorithm>
#include <stdexcept>
#include <string_view>

namespace plindo {
namespace {

std::error_code Error(std::errc code) { return std::make_error_code(code); }

/// The folder part of a plain path; "" for the root, which has none.
std::string ParentOf(const std::string& plain) {
  if (plain == "/") return "";
  const std::size_t slash = plain.rfind('/');
  return slash == 0 ? "/" : plain.substr(0, slash);
}

/// What every path below a plain folder path starts with.
std::string PrefixOf(const std::string& plain_folder) {
  return plain_folder == "/" ? plain_folder : plain_folder + "/";
}

/// Hands out a copy of the bytes a file had when it was opened, at most `read_size` bytes at
/// a time (0: no limit).
class MemoryInputFile : public InputFile {
 public:
  MemoryInputFile(std::string bytes, std::size_t read_size)
      : bytes_(std::move(bytes)), read_size_(read_size) {}

  std::size_t Read(char* buffer, std::size_t size, std::error_code&) override {
    if (read_size_ > 0) size = std::min(size, read_size_);
    const std::size_t count = std::min(size, bytes_.size() - at_);
    std::copy_n(bytes_.data() + at_, count, buffer);
    at_ += count;
    return count;
  }

 private:
  std::string bytes_;
  std::size_t read_size_;
  std::size_t at_ = 0;
};

}  // namespace

/// A new file without a name: its bytes reach the file system only when it is installed.
/// The file system must outlive it.
class MemoryOutputFile : public OutputFile {
 public:
  explicit MemoryOutputFile(MemoryFileSystem& files) : files_(files) {}

  void Write(std::string_view bytes, std::error_code&) override { bytes_.append(bytes); }
  void Sync(std::error_code&) override {}
  void Install(const std::string& path, std::error_code& error) override {
    files_.Place(path, bytes_, error);
  }

 private:
  MemoryFileSystem& files_;
  std::string bytes_;
};

MemoryFileSystem::MemoryFileSystem(std::string working_folder)
    : working_folder_(std::move(working_folder)) {
  // Resolve takes relative paths below the working folder, so that must be plain already.
  const std::string plain = working_folder_;
  working_folder_ = "/";
  working_folder_ = Resolve(plain).path;
  if (working_folder_.empty()) throw std::invalid_argument("no working folder: " + plain);
}

MemoryFileSystem::Name MemoryFileSystem::Resolve(const std::string& path) const {
  Name name;
  if (path.empty() || path.find('\0') != std::string::npos) return name;
  std::vector<std::string_view> parts;
  const std::string full = path.front() == '/' ? path : PrefixOf(working_folder_) + path;
  std::string_view rest = full;
  std::string_view last;
  while (!rest.empty()) {
    const std::size_t slash = rest.find('/');
    last = rest.substr(0, slash);
    rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
    if (last == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!last.empty() && last != ".") {
      parts.push_back(last);
    }
  }
  name.folder_only = full.back() == '/' || last == "." || last == "..";
  name.path = "/";
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) name.path += '/';
    name.path += parts[i];
  }
  return name;
}

bool MemoryFileSystem::HasFile(const Name& name) const {
  return !name.folder_only && files_.count(name.path) > 0;
}

bool MemoryFileSystem::HasFolder(const std::string& plain) const {
  if (plain == "/") return true;
  if (plain.empty()) return false;
  const std::string prefix = PrefixOf(plain);
  const auto next = files_.lower_bound(prefix);
  return next != files_.end() && next->first.starts_with(prefix);
}

std::error_code MemoryFileSystem::CannotPlace(const Name& name) const {
  if (name.path.empty()) return Error(std::errc::no_such_file_or_directory);
  if (HasFolder(name.path)) return Error(std::errc::is_a_directory);
  if (name.folder_only) return Error(std::errc::not_a_directory);
  const std::string parent = ParentOf(name.path);
  if (HasFolder(parent)) return {};
  // Below a file, or below a folder that does not exist.
  for (std::string folder = parent; !folder.empty(); folder = ParentOf(folder)) {
    if (files_.count(folder) > 0) return Error(std::errc::not_a_directory);
  }
  return Error(std::errc::no_such_file_or_directory);
}

void MemoryFileSystem::Place(const std::string& path, std::string bytes, std::error_code& error) {
  const Name name = Resolve(path);
  error = CannotPlace(name);
  if (!error) files_[name.path] = std::move(bytes);
}

void MemoryFileSystem::Put(const std::string& path, std::string bytes) {
  const Name name = Resolve(path);
  if (name.path.empty() || name.folder_only || HasFolder(name.path)) {
    throw std::invalid_argument("not a file name: " + path);
  }
  // Any folder may be made by a file below it, but not one that would stand on a file.
  for (std::string folder = ParentOf(name.path); !folder.empty(); folder = ParentOf(folder)) {
    if (files_.count(folder) > 0) throw std::invalid_argument("below a file: " + path);
  }
  files_[name.path] = std::move(bytes);
}

std::optional<std::string> MemoryFileSystem::Get(const std::string& path) const {
  const Name name = Resolve(path);
  if (!HasFile(name)) return std::nullopt;
  return files_.at(name.path);
}

std::unique_ptr<InputFile> MemoryFileSystem::OpenForReading(const std::string& path,
                                                            std::error_code& error) {
  const Name name = Resolve(path);
  if (HasFile(name)) return std::make_unique<MemoryInputFile>(files_.at(name.path), read_size_);
  error = HasFolder(name.path) ? NotARegularFile() : Error(std::errc::no_such_file_or_directory);
  return nullptr;
}

std::unique_ptr<OutputFile> MemoryFileSystem::CreateReplacement(const std::string& target,
                                                                std::error_code& error) {
  const Name name = Resolve(target);
  if (name.path.empty() || !HasFolder(ParentOf(name.path))) {
    error = Error(std::errc::no_such_file_or_directory);
    return nullptr;
  }
  return std::make_unique<MemoryOutputFile>(*this);
}

void MemoryFileSystem::Rename(const std::string& from, const std::string& to,
                              std::error_code& error) {
  const Name source = Resolve(from);
  if (!HasFile(source)) {
    error = HasFolder(source.path) ? Error(std::errc::operation_not_supported)
                                   : Error(std::errc::no_such_file_or_directory);
    return;
  }
  const Name target = Resolve(to);
  if (target.path == source.path && !target.folder_only) return;
  error = CannotPlace(target);
  if (error) return;
  // Taken out before it is put back, since the target may lie where the source stood.
  std::string bytes = std::move(files_.at(source.path));
  files_.erase(source.path);
  files_[target.path] = std::move(bytes);
}

void MemoryFileSystem::Link(const std::string& from, const std::string& to,
                            std::error_code& error) {
  const Name source = Resolve(from);
  if (!HasFile(source)) {
    error = HasFolder(source.path) ? Error(std::errc::operation_not_permitted)
                                   : Error(std::errc::no_such_file_or_directory);
    return;
  }
  const Name target = Resolve(to);
  if (files_.count(target.path) > 0 || HasFolder(target.path)) {
    error = Error(std::errc::file_exists);
    return;
  }
  error = CannotPlace(target);
  if (!error) files_[target.path] = files_.at(source.path);
}

void MemoryFileSystem::Remove(const std::string& path, std::error_code& error) {
  const Name name = Resolve(path);
  if (HasFolder(name.path)) {
    error = Error(std::errc::directory_not_empty);
  } else if (name.folder_only && files_.count(name.path) > 0) {
    error = Error(std::errc::not_a_directory);
  } else {
    files_.erase(name.path);
  }
}

void MemoryFileSystem::SyncFolder(const std::string& folder, std::error_code& error) {
  if (!IsFolder(folder.empty() ? "." : folder)) error = Error(std::errc::no_such_file_or_directory);
}

bool MemoryFileSystem::IsFile(const std::string& path) { return HasFile(Resolve(path)); }

bool MemoryFileSystem::Exists(const std::string& path) {
  const Name name = Resolve(path);
  return HasFile(name) || HasFolder(name.path);
}

bool MemoryFileSystem::IsFolder(const std::string& path) { return HasFolder(Resolve(path).path); }

std::vector<std::string> MemoryFileSystem::ListFolder(const std::string& folder) {
  std::vector<std::string> names;
  const std::string plain = Resolve(folder).path;
  if (!HasFolder(plain)) return names;
  const std::string prefix = PrefixOf(plain);
  // The paths below a folder lie together in the map, and so do those below each subfolder.
  for (auto it = files_.lower_bound(prefix); it != files_.end(); ++it) {
    if (!it->first.starts_with(prefix)) break;
    const std::string_view below = std::string_view(it->first).substr(prefix.size());
    const std::string entry(below.substr(0, below.find('/')));
    if (names.empty() || names.back() != entry) names.push_back(entry);
  }
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace plindo
