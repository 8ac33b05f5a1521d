#include "engine/run/written_lines.h"

#include "engine/common/file_reading.h"
#include "engine/files/hierarchy_block.h"

namespace plindo {

std::vector<int64_t> WrittenLines(FileSystem& files, const std::string& before,
                                  const std::string& after) {
  LineReader old_lines(files, before);
  LineReader new_lines(files, after);
  std::vector<int64_t> written{0};
  std::string_view old_line, new_line;
  bool has_new = new_lines.Next(new_line);
  int64_t number = 1;
  while (old_lines.Next(old_line)) {
    // A line of the new block is passed over; a line of the old one is not in the new file.
    while (has_new && old_line != new_line && IsOldBlockLine(new_line)) {
      has_new = new_lines.Next(new_line);
      ++number;
    }
    written.push_back(number);
    if (has_new && old_line == new_line) {
      has_new = new_lines.Next(new_line);
      ++number;
    }
  }
  return written;
}

}  // namespace plindo
