// The portable part of RealFileSystem; creating and syncing files is in the platform's own
// file beside this one.
#include <cerrno>
#include <cstdio>
#include <filesystem>

#include "platform/file_system.h"

namespace plindo {
namespace {

namespace fs = std::filesystem;

std::error_code LastError() { return std::error_code(errno, std::generic_category()); }

class StdioInputFile : public InputFile {
 public:
  explicit StdioInputFile(std::FILE* file) : file_(file) {}
  ~StdioInputFile() override { std::fclose(file_); }

  std::size_t Read(char* buffer, std::size_t size, std::error_code& error) override {
    std::size_t count = std::fread(buffer, 1, size, file_);
    if (count < size && std::ferror(file_)) error = LastError();
    return count;
  }

 private:
  std::FILE* file_;
};

}  // namespace

std::unique_ptr<InputFile> RealFileSystem::OpenForReading(const std::string& path,
                                                          std::error_code& error) {
  std::error_code status_error;
  if (fs::is_directory(fs::path(path), status_error)) {
    error = std::make_error_code(std::errc::is_a_directory);
    return nullptr;
  }
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) {
    error = LastError();
    return nullptr;
  }
  return std::make_unique<StdioInputFile>(file);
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

void RealFileSystem::CopyPermissions(const std::string& from, const std::string& to,
                                     std::error_code& error) {
  fs::file_status status = fs::status(fs::path(from), error);
  if (!error) fs::permissions(fs::path(to), status.permissions(), error);
}

bool RealFileSystem::IsFile(const std::string& path) {
  std::error_code error;
  return fs::is_regular_file(fs::path(path), error);
}

bool RealFileSystem::Exists(const std::string& path) {
  std::error_code error;
  return fs::exists(fs::symlink_status(fs::path(path), error));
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
