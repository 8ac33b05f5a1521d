#include "engine/common/errors.h"
#include "engine/common/file_reading.h"
#include "lsp/features.h"

namespace plindo {

std::vector<std::string> LinesOf(OverlayFileSystem& files, const std::string& path, int32_t first,
                                 int count) {
  std::vector<std::string> lines;
  try {
    LineReader reader(files, path);
    std::string_view line;
    for (int32_t number = 1; reader.Next(line) && static_cast<int>(lines.size()) < count;
         ++number) {
      if (number >= first) lines.emplace_back(line);
    }
  } catch (const PlindoError&) {
    // What the analysis knows is shown without the text.
  }
  return lines;
}

}  // namespace plindo
