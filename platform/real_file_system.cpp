// The portable part of RealFileSystem; opening, creating and syncing files is in the
// platform's own file beside this one.
#include <filesystem>

#include "platform/file_system.h"

namespace plindo {
namespace {

namespace fs = std::filesystem;

class NotARegularFileCategory : public std::error_category {
 public:
  const char* name() const noexcept override { return "plindo"; }
  std::string message(int) const override { return "not a regular file"; }
};

}  // namespace

std::error_code NotARegularFile() {
  static const NotARegularFileCategory category;
  return std::error_code(1, category);
}

void RealFileSystem::Rename(const std::string& from, const std::string& to,
                            std::error_code& error) {
  fs::rename(fs::path(from), fs::path(to), error);
}

void RealFileSystem::Link(const std::string& from, const std::string& to, std::error_code& error) {
  fs::create_hard_link(fs::path(from), fs::path(to), error);
}

void RealFileSystem::Remove(const std::string& path, std::error_code& error) {
  fs::remove(fs::path(path), error);
}

std::string RealFileSystem::ResolveLinks(const std::string& path) {
  std::error_code error;
  if (!fs::is_symlink(fs::symlink_status(fs::path(path), error))) return path;
  const fs::path target = fs::canonical(fs::path(path), error);
  return error ? path : target.string();
}

bool RealFileSystem::IsFile(const std::string& path) {
  std::error_code error;
  return fs::is_regular_file(fs::path(path), error);
}

bool RealFileSystem::Exists(const std::string& path) {
  std::error_code error;
  return fs::exists(fs::symlink_status(fs::path(path), error));
}

bool RealFileSystem::IsFolder(const std::string& path) {
  std::error_code error;
  return fs::is_directory(fs::path(path), error);
}

std::vector<std::string> RealFileSystem::ListFolder(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code error;
  fs::directory_iterator it(fs::path(folder.empty() ? "." : folder), error);
  for (; !error && it != fs::directory_iterator(); it.increment(error)) {
    names.push_back(it->path().filename().string());
  }
  return names;
}

}  // namespace plindo
