#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/file_system.h"

namespace plindo {

/// For each line of the file as it was read (the backup at `before`, counted from 1 at index
/// 1), its number in the file as the block update wrote it (`after`). Only the lines of the
/// hierarchy blocks differ between the two; a line of an old block maps to the line where
/// the new block goes on.
std::vector<int64_t> WrittenLines(FileSystem& files, const std::string& before,
                                  const std::string& after);

}  // namespace plindo
