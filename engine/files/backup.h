#pragma once

#include <string>

#include "platform/file_system.h"

namespace plindo {

/// The name a backup of `path` takes with number `number`: the path without its last three
/// characters (the whole path when its bare name is shorter than three) and the number with
/// at least three digits.
std::string BackupName(const std::string& path, int number);

struct Backup {
  std::string path;
  /// True when the backup is a second name of the file, which then still stands under its
  /// own name; false when the file was renamed to the backup name.
  bool linked = false;
};

/// Gives the file's present content its first free numbered backup name. A name already
/// taken by anything is skipped, so a backup never replaces a file. Raises FileError.
Backup BackupFile(FileSystem& files, const std::string& path);

}  // namespace plindo
