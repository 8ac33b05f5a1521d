#pragma once

#include <string>
#include <vector>

#include "platform/file_system.h"

namespace plindo {

/// The files beside `path` named as an update of it names a new file (of the file itself or
/// of a backup copy) before putting it in place: what an update killed at that moment leaves. A
/// user's own file may carry such a name too, so they are only ever named, never removed.
std::vector<std::string> LeftOverReplacements(FileSystem& files, const std::string& path);

}  // namespace plindo
