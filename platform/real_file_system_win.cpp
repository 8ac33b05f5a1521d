#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <algorithm>

#include "platform/file_system.h"

namespace plindo {
namespace {

// WriteFile takes a 32-bit count; larger pieces go in slices of this size.
constexpr std::size_t kLargestWrite = std::size_t{1} << 30;

std::error_code LastError() {
  DWORD code = ::GetLastError();
  // Callers test for errc::file_exists, which not every standard library maps these to.
  if (code == ERROR_FILE_EXISTS || code == ERROR_ALREADY_EXISTS) {
    return std::make_error_code(std::errc::file_exists);
  }
  return std::error_code(static_cast<int>(code), std::system_category());
}

class HandleOutputFile : public OutputFile {
 public:
  explicit HandleOutputFile(HANDLE handle) : handle_(handle) {}
  ~HandleOutputFile() override {
    if (handle_ != INVALID_HANDLE_VALUE) ::CloseHandle(handle_);
  }

  void Write(std::string_view bytes, std::error_code& error) override {
    while (!bytes.empty()) {
      DWORD piece = static_cast<DWORD>(std::min(bytes.size(), kLargestWrite));
      DWORD written = 0;
      if (!::WriteFile(handle_, bytes.data(), piece, &written, nullptr)) {
        error = LastError();
        return;
      }
      bytes.remove_prefix(written);
    }
  }

  void Close(std::error_code& error) override {
    if (!::FlushFileBuffers(handle_)) error = LastError();
    if (!::CloseHandle(handle_) && !error) error = LastError();
    handle_ = INVALID_HANDLE_VALUE;
  }

 private:
  HANDLE handle_;
};

}  // namespace

std::unique_ptr<OutputFile> RealFileSystem::CreateNew(const std::string& path,
                                                      std::error_code& error) {
  // CREATE_NEW makes the creation exclusive: an existing file is never opened. The sharing
  // is that of the C library's fopen, so other programs may still read the file.
  HANDLE handle = ::CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    error = LastError();
    return nullptr;
  }
  return std::make_unique<HandleOutputFile>(handle);
}

void RealFileSystem::SyncFolder(const std::string& /*folder*/, std::error_code& /*error*/) {
  // Windows has no call that syncs a folder's names. NTFS journals the rename, so a crash
  // leaves the old file or the new one, each whole: the new data was flushed at Close.
}

}  // namespace plindo
