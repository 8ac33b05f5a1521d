#pragma once

#include <cstdio>
#include <string_view>

namespace plindo {

/// Writes `text` with each LF turned into the platform's text line end, and flushes: every
/// line the program prints ends as the hierarchy's lines do. The streams are binary and add
/// no line ends of their own.
void PrintText(std::FILE* stream, std::string_view text);

/// `text` and a line end.
void PrintLine(std::FILE* stream, std::string_view text);

}  // namespace plindo
