#pragma once

#include <span>
#include <string_view>

#include "engine/token_list.h"

namespace plindo {

/// True for the assembler's directives and the PIC instruction mnemonics, given in lower
/// case: words that can never be labels.
bool IsReservedWord(std::string_view lower_word);
/// Every reserved word, in lower case.
std::span<const std::string_view> ReservedWords();

/// Whether a word written in the first column is read as if the line were indented: a
/// reserved word or a "#" directive can never be a label.
bool ReadsAsIndented(std::string_view first_word);

/// Puts an empty label column before the tokens of a line that ReadsAsIndented.
void IndentReservedFirstWord(TokenList& lstLine);

}  // namespace plindo
