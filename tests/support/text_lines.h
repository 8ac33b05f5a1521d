#pragma once

#include <string>
#include <string_view>

#include "engine/common/line_ends.h"

namespace plindo {

/// `text` with each LF turned into the platform's text line end: what the clipboard and the
/// command line's output hold.
inline std::string WithTextLineEnds(std::string_view text) {
  std::string lines;
  for (char c : text) {
    if (c == '\n') {
      lines += kTextLineEnd;
    } else {
      lines += c;
    }
  }
  return lines;
}

}  // namespace plindo
