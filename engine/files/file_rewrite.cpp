#include "engine/files/file_rewrite.h"

#include "engine/common/errors.h"
#include "engine/common/text.h"
#include "engine/files/backup.h"

namespace plindo {
namespace {

constexpr std::size_t kFlushSize = 1 << 16;
std::unique_ptr<OutputFile> CreateReplacementFor(FileSystem& files, const std::string& path) {
  std::error_code error;
  std::unique_ptr<OutputFile> file = files.CreateReplacement(path, error);
  if (!file || error) {
    throw FileError(path, "Could not create a new file next to " + path + ": " + error.message() +
                              "; the file is unchanged");
  }
  return file;
}

void MoveIntoPlace(OutputFile& file, const std::string& path) {
  std::error_code error;
  file.Install(path, error);
  if (error) {
    throw FileError(
        path, "Could not replace " + path + ": " + error.message() + "; the file is unchanged");
  }
}

/// The folder that holds `path`, its backup and its temporary file.
std::string FolderToSync(const std::string& path) {
  std::string folder = FolderOf(path);
  // FolderOf gives "" for a file in the root as well as for a bare name.
  if (folder.empty() && !path.empty() && path.front() == kPathSeparator) folder = kPathSeparator;
  return folder;
}

/// Makes the backup and the replacement survive a crash. When that fails, both contents
/// already stand whole under their names and nothing is undone (a rename back would be no
/// more durable), but the run fails: the update is not reported done until it is durable.
void SyncFolderOf(FileSystem& files, const std::string& path, const std::string& backup) {
  std::error_code error;
  files.SyncFolder(FolderToSync(path), error);
  if (error) {
    throw FileError(path, "Could not make the update of " + path + " durable: " + error.message() +
                              "; the new content is in place and the earlier content is kept as " +
                              backup);
  }
}

}  // namespace

void BufferedWriter::Write(std::string_view bytes) {
  buffer_.append(bytes);
  if (buffer_.size() >= kFlushSize) Flush();
}

void BufferedWriter::Put(char byte) {
  buffer_.push_back(byte);
  if (buffer_.size() >= kFlushSize) Flush();
}

void BufferedWriter::Flush() {
  if (buffer_.empty()) return;
  std::error_code error;
  file_.Write(buffer_, error);
  if (error) throw FileError(path_, "Could not write " + path_ + ": " + error.message());
  buffer_.clear();
}

std::string RewriteFile(FileSystem& files, const std::string& path,
                        const std::function<void(BufferedWriter&)>& produce) {
  // Dropped on any failure, the new file leaves nothing behind.
  std::unique_ptr<OutputFile> file = CreateReplacementFor(files, path);
  BufferedWriter writer(*file, path);
  produce(writer);
  writer.Flush();
  // The data is synced first, so the rename below never puts an empty or partial file in
  // place.
  std::error_code error;
  file->Sync(error);
  if (error) {
    throw FileError(path, "Could not write the new content of " + path + ": " + error.message() +
                              "; the file is unchanged");
  }
  const std::string backup = BackupFile(files, path);
  MoveIntoPlace(*file, path);
  SyncFolderOf(files, path, backup);
  return backup;
}

}  // namespace plindo
