#include "engine/files/backup.h"

#include <cstdio>
#include <memory>
#include <string_view>

#include "engine/common/errors.h"
#include "engine/common/text.h"

namespace plindo {
namespace {

constexpr int kLastBackupNumber = 32767;

void CopyFile(FileSystem& files, const std::string& path, const std::string& copy) {
  const auto fail = [&](const std::error_code& error) {
    throw FileError(path, "Could not copy " + path + " to " + copy + ": " + error.message() +
                              "; the file is unchanged");
  };
  std::error_code error;
  // Dropped on any failure, the new file leaves nothing behind.
  std::unique_ptr<OutputFile> out = files.CreateReplacement(copy, error);
  if (!out || error) fail(error);
  std::unique_ptr<InputFile> in = files.OpenForReading(path, error);
  if (!in || error) fail(error);
  std::string buffer(1 << 16, '\0');
  for (;;) {
    const std::size_t got = in->Read(buffer.data(), buffer.size(), error);
    if (error) fail(error);
    if (got == 0) break;
    out->Write(std::string_view(buffer.data(), got), error);
    if (error) fail(error);
  }
  out->Sync(error);
  if (!error) out->Install(copy, error);
  if (error) fail(error);
}

}  // namespace

std::string BackupName(const std::string& path, int number) {
  // Dropping three characters of a shorter bare name would reach into the folder part.
  std::string base = BareName(path).size() < 3 ? path : path.substr(0, path.size() - 3);
  char digits[16];
  std::snprintf(digits, sizeof digits, "%03d", number);
  return base + digits;
}

std::string BackupFile(FileSystem& files, const std::string& path) {
  for (int number = 0; number <= kLastBackupNumber; ++number) {
    std::string name = BackupName(path, number);
    if (files.Exists(name)) continue;
    std::error_code error;
    files.Link(path, name, error);
    if (!error) return name;
    if (error == std::errc::file_exists) continue;
    // No hard links here. The file is copied rather than renamed: a rename would leave its
    // name empty until the new content is in place.
    CopyFile(files, path, name);
    return name;
  }
  throw FileError(path, "Could not back up " + path + ": every backup number up to " +
                            std::to_string(kLastBackupNumber) + " is taken");
}

}  // namespace plindo
