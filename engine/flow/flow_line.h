#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace plindo {

/// A source line as the assembler splits it; the comment is not part of any field.
struct SourceLine {
  std::string_view label;
  std::string_view mnemonic;
  std::string_view operands;
};

/// A label is a word in the first column (not a reserved word, not "#...") or a first word
/// ending in ":". "name=value" counts as a label with the mnemonic "=".
SourceLine SplitLine(std::string_view line);

/// Letters, digits and the characters the assembler allows in names.
bool IsWordChar(char c);

/// The operands of a statement split at commas outside quotes and parentheses, trimmed.
std::vector<std::string_view> SplitOperands(std::string_view text);
/// The first of them ("" when there is none), found without splitting the rest.
std::string_view FirstOperand(std::string_view text);

/// Replaces whole words found in `names` by their values.
std::string SubstituteWords(std::string_view line,
                            const std::unordered_map<std::string_view, std::string_view>& names);

}  // namespace plindo
