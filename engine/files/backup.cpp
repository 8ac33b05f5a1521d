#include "engine/files/backup.h"

#include <cstdio>

#include "engine/common/errors.h"
#include "engine/common/text.h"

namespace plindo {
namespace {

constexpr int kLastBackupNumber = 32767;

}  // namespace

std::string BackupName(const std::string& path, int number) {
  // Dropping three characters of a shorter bare name would reach into the folder part.
  std::string base = BareName(path).size() < 3 ? path : path.substr(0, path.size() - 3);
  char digits[16];
  std::snprintf(digits, sizeof digits, "%03d", number);
  return base + digits;
}

Backup BackupFile(FileSystem& files, const std::string& path) {
  for (int number = 0; number <= kLastBackupNumber; ++number) {
    std::string name = BackupName(path, number);
    if (files.Exists(name)) continue;
    std::error_code error;
    files.Link(path, name, error);
    if (!error) return {name, true};
    if (error == std::errc::file_exists) continue;
    // No hard links here: the file itself moves to the backup name.
    error.clear();
    files.Rename(path, name, error);
    if (error) {
      throw FileError(path, "Could not rename " + path + " to " + name + ": " + error.message());
    }
    return {name, false};
  }
  throw FileError(path, "Could not back up " + path + ": every backup number up to " +
                            std::to_string(kLastBackupNumber) + " is taken");
}

}  // namespace plindo
