#include "engine/file_rewrite.h"

#include "engine/backup.h"
#include "engine/errors.h"
#include "engine/text.h"

namespace plindo {
namespace {

constexpr std::size_t kFlushSize = 1 << 16;
constexpr int kTemporaryNameTries = 100;

struct TemporaryFile {
  std::string path;
  std::unique_ptr<OutputFile> file;
};

TemporaryFile CreateTemporaryNextTo(FileSystem& files, const std::string& path) {
  std::error_code error;
  for (int attempt = 0; attempt < kTemporaryNameTries; ++attempt) {
    std::string name = path + ".plindo-new" + (attempt == 0 ? "" : std::to_string(attempt));
    error.clear();
    std::unique_ptr<OutputFile> file = files.CreateNew(name, error);
    if (file && !error) return {name, std::move(file)};
    if (error != std::errc::file_exists) break;
  }
  throw FileError(path, "Could not create a new file next to " + path + ": " + error.message() +
                            "; the file is unchanged");
}

void RemoveQuietly(FileSystem& files, const std::string& path) {
  std::error_code ignored;
  files.Remove(path, ignored);
}

/// Puts the new file in place; on failure says where the earlier content now is.
void MoveIntoPlace(FileSystem& files, const std::string& temporary, const std::string& path,
                   const Backup& backup) {
  std::error_code error;
  files.Rename(temporary, path, error);
  if (!error) return;
  std::string reason = error.message();
  RemoveQuietly(files, temporary);
  std::string outcome = "; the file is unchanged";
  if (!backup.linked) {
    std::error_code back;
    files.Rename(backup.path, path, back);
    if (back) outcome = "; its earlier content is kept as " + backup.path;
  }
  throw FileError(path, "Could not replace " + path + ": " + reason + outcome);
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
void SyncFolderOf(FileSystem& files, const std::string& path, const Backup& backup) {
  std::error_code error;
  files.SyncFolder(FolderToSync(path), error);
  if (error) {
    throw FileError(path, "Could not make the update of " + path + " durable: " + error.message() +
                              "; the new content is in place and the earlier content is kept as " +
                              backup.path);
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
  TemporaryFile temporary = CreateTemporaryNextTo(files, path);
  Backup backup;
  try {
    // The new file keeps the access rights of the one it replaces; where they cannot be
    // copied, it keeps the folder's defaults.
    std::error_code ignored;
    files.CopyPermissions(path, temporary.path, ignored);
    BufferedWriter writer(*temporary.file, temporary.path);
    produce(writer);
    writer.Flush();
    // Close syncs the data, so the rename below never puts an empty or partial file in place.
    std::error_code error;
    temporary.file->Close(error);
    if (error) {
      throw FileError(path, "Could not write " + temporary.path + ": " + error.message() + "; " +
                                path + " is unchanged");
    }
    temporary.file.reset();
    backup = BackupFile(files, path);
    MoveIntoPlace(files, temporary.path, path, backup);
  } catch (...) {
    temporary.file.reset();
    RemoveQuietly(files, temporary.path);
    throw;
  }
  // Past the rename the temporary name is gone, so this stays out of the cleanup above.
  SyncFolderOf(files, path, backup);
  return backup.path;
}

}  // namespace plindo
