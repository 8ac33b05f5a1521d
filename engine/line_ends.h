#pragma once

namespace plindo {

/// Which bytes end a line. Windows: CR, with a LF right after it belonging to it.
/// POSIX: LF, CR LF, or a CR not followed by LF.
enum class LineEnds { kWindows, kPosix };

#if defined(_WIN32)
inline constexpr LineEnds kNativeLineEnds = LineEnds::kWindows;
#else
inline constexpr LineEnds kNativeLineEnds = LineEnds::kPosix;
#endif

/// The line end that the program writes where no file dictates one.
inline const char* OutputLineEnd(LineEnds line_ends) {
  return line_ends == LineEnds::kWindows ? "\r\n" : "\n";
}

}  // namespace plindo
