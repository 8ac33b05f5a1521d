#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/file_system.h"

namespace plindo {
namespace {

std::error_code LastError() { return std::error_code(errno, std::generic_category()); }

int SyncRetryingInterrupts(int descriptor) {
  int result;
  do {
    result = ::fsync(descriptor);
  } while (result != 0 && errno == EINTR);
  return result;
}

/// Writes straight to the descriptor: callers hand over large pieces already, and Close
/// needs the descriptor for its sync.
class DescriptorOutputFile : public OutputFile {
 public:
  explicit DescriptorOutputFile(int descriptor) : descriptor_(descriptor) {}
  ~DescriptorOutputFile() override {
    if (descriptor_ >= 0) ::close(descriptor_);
  }

  void Write(std::string_view bytes, std::error_code& error) override {
    while (!bytes.empty()) {
      ssize_t written = ::write(descriptor_, bytes.data(), bytes.size());
      if (written < 0) {
        if (errno == EINTR) continue;
        error = LastError();
        return;
      }
      bytes.remove_prefix(static_cast<std::size_t>(written));
    }
  }

  void Close(std::error_code& error) override {
    if (SyncRetryingInterrupts(descriptor_) != 0) error = LastError();
    // Not retried on EINTR: Linux releases the descriptor even then.
    if (::close(descriptor_) != 0 && !error) error = LastError();
    descriptor_ = -1;
  }

 private:
  int descriptor_;
};

}  // namespace

std::unique_ptr<OutputFile> RealFileSystem::CreateNew(const std::string& path,
                                                      std::error_code& error) {
  // O_EXCL makes the creation exclusive in the kernel: an existing file, or a link planted
  // under the name, is never opened.
  int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (descriptor < 0) {
    error = LastError();
    return nullptr;
  }
  return std::make_unique<DescriptorOutputFile>(descriptor);
}

void RealFileSystem::SyncFolder(const std::string& folder, std::error_code& error) {
  int descriptor =
      ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptor < 0) {
    error = LastError();
    return;
  }
  // A file system that cannot sync a folder at all answers EINVAL; a rename there is as
  // durable as it can be made, and failing every update would help nobody.
  if (SyncRetryingInterrupts(descriptor) != 0 && errno != EINVAL) error = LastError();
  ::close(descriptor);
}

}  // namespace plindo
