#include "engine/common/tokenizer.h"

#include <cstring>

namespace plindo {
// One sweep: every run of separators becomes one blank, the comment and a trailing blank go.
std::size_t CleanLine(std::string_view line, char* __restrict out) {
  const void* semicolon = std::memchr(line.data(), ';', line.size());
  const char* end =
      semicolon == nullptr ? line.data() + line.size() : static_cast<const char*>(semicolon);
  char* const start = out;
  const char* in = line.data();
  for (;;) {
    while (in != end && !IsSeparator(*in)) *out++ = *in++;
    if (in == end) break;
    while (++in != end && IsSeparator(*in)) {
    }
    if (in == end) break;
    *out++ = ' ';
  }
  return static_cast<std::size_t>(out - start);
}

// The tokens are those of CleanLine's normal form split at its blanks, found in one sweep
// over the line itself: the maximal runs of other characters before the first ";", and an
// empty label column first when the line begins with a separator.
void ParseLine(std::string_view line, TokenList& tokens) {
  tokens.Clear();
  const char* p = line.data();
  const char* const end = p + line.size();
  const bool indented = p != end && IsSeparator(*p);
  while (p != end && IsSeparator(*p)) ++p;
  if (indented && p != end && *p != ';') tokens.Add(std::string_view());
  while (p != end && *p != ';') {
    const char* const start = p;
    while (p != end && !IsSeparator(*p) && *p != ';') ++p;
    tokens.Add(std::string_view(start, static_cast<std::size_t>(p - start)));
    while (p != end && IsSeparator(*p)) ++p;
  }
}

}  // namespace plindo
