#pragma once

#include <string>

#include "engine/line_ends.h"
#include "platform/file_system.h"

namespace plindo {

/// How a file's first line end reads: 0 nothing to repair, 1 a bare LF (only where CR ends a
/// line), 2 CR CR LF. Reads no further than the first line end.
int CheckLineEnds(FileSystem& files, const std::string& path, LineEnds line_ends);

/// For mode 1 (every LF becomes a CR) or 2 (CR CR LF becomes CR LF), rewrites the file after
/// a numbered backup; other modes do nothing.
void FixLineEnds(FileSystem& files, const std::string& path, int mode);

}  // namespace plindo
