#include "cli/console_text.h"

#include <string>

#include "engine/common/line_ends.h"

namespace plindo {

void PrintText(std::FILE* stream, std::string_view text) {
  std::string lines;
  lines.reserve(text.size());
  for (char c : text) {
    if (c == '\n') {
      lines += kTextLineEnd;
    } else {
      lines += c;
    }
  }
  std::fwrite(lines.data(), 1, lines.size(), stream);
  std::fflush(stream);
}

void PrintLine(std::FILE* stream, std::string_view text) {
  PrintText(stream, text);
  PrintText(stream, "\n");
}

}  // namespace plindo
