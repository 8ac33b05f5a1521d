#pragma once

#include <string>

#include "platform/file_system.h"

namespace plindo {

/// The name a backup of `path` takes with number `number`: the path without its last three
/// characters (the whole path when its bare name is shorter than three) and the number with
/// at least three digits.
std::string BackupName(const std::string& path, int number);

/// Gives the file's present content its first free numbered backup name, which is returned:
/// a second name of the file, else (where the file system has no hard links) a synced copy;
/// the file stands under its own name all the while. A name already taken by anything is
/// skipped, so a backup never replaces a file. Raises FileError.
std::string BackupFile(FileSystem& files, const std::string& path);

}  // namespace plindo
