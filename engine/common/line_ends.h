#pragma once

#include <string_view>

namespace plindo {

// A line of a source file ends at LF, at CR LF (one line end) or at a CR not followed by LF,
// on every platform; a rewritten file keeps the line end it has.

/// The line end of text handed to the clipboard or to standard output: the platform's own.
#if defined(_WIN32)
inline constexpr std::string_view kTextLineEnd = "\r\n";
#else
inline constexpr std::string_view kTextLineEnd = "\n";
#endif

}  // namespace plindo
