#include "engine/tokenizer.h"

#include <cstring>

namespace plindo {
// One sweep: every run of separators becomes one blank, the comment and a trailing blank go.
std::size_t CleanLine(std::string_view sLine, char* __restrict out) {
  const void* semicolon = std::memchr(sLine.data(), ';', sLine.size());
  const char* end =
      semicolon == nullptr ? sLine.data() + sLine.size() : static_cast<const char*>(semicolon);
  char* const start = out;
  const char* in = sLine.data();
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

void ParseLine(std::string_view sLine, TokenList& lstLine) {
  char* const text = lstLine.Refill(sLine.size());
  const char* const end = text + CleanLine(sLine, text);
  // Tokens are short: a plain loop finds the blanks quicker than a library search.
  const char* token = text;
  for (const char* c = text; c != end; ++c) {
    if (*c != ' ') continue;
    lstLine.Add(std::string_view(token, static_cast<std::size_t>(c - token)));
    token = c + 1;
  }
  if (token != end) lstLine.Add(std::string_view(token, static_cast<std::size_t>(end - token)));
}

}  // namespace plindo
