#pragma once

#include <string>

#include "platform/file_system.h"

namespace plindo {

/// How a file's first line end reads: 2 for CR CR LF, which needs repair, else 0. Reads no
/// further than the first line end.
int CheckLineEnds(FileSystem& files, const std::string& path);

/// For mode 2 (CR CR LF becomes CR LF), rewrites the file after a numbered backup, whose
/// path is returned; other modes do nothing and return "".
std::string FixLineEnds(FileSystem& files, const std::string& path, int mode);

}  // namespace plindo
