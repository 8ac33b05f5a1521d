#pragma once

#include <cstddef>
#include <string_view>

#include "engine/common/token_list.h"

namespace plindo {

namespace internal {

struct SeparatorTable {
  constexpr SeparatorTable() : is_separator() {
    for (unsigned char c : {' ', '\t', ',', ':'}) is_separator[c] = true;
  }
  bool is_separator[256];
};

inline constexpr SeparatorTable kSeparators;

}  // namespace internal

/// Blanks, tabs, commas and colons separate tokens.
inline bool IsSeparator(char c) {
  return internal::kSeparators.is_separator[static_cast<unsigned char>(c)];
}

/// Writes the normalised line to `out`, which has room for line.size() characters, and
/// returns its length. Tabs, commas and colons become blanks, the comment from the first ";"
/// goes, trailing blanks go and every run of blanks becomes one blank; a leading blank stays.
std::size_t CleanLine(std::string_view line, char* out);

/// Splits a line into tokens: token 0 is the label column ("" for an indented line),
/// token 1 the mnemonic, directive or macro name, then the operands. The tokens are views
/// into `line`, which must outlive their use.
void ParseLine(std::string_view line, TokenList& tokens);

}  // namespace plindo
