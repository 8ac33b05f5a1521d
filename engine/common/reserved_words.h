#pragma once

#include <string_view>

#include "engine/common/token_list.h"

namespace plindo {

/// True for the words of the instruction-set table that are reserved in the first column,
/// given in lower case: words that can never be labels.
bool IsReservedWord(std::string_view lower_word);

/// Whether a word written in the first column is read as if the line were indented: a
/// reserved word or a "#" directive can never be a label.
bool ReadsAsIndented(std::string_view first_word);

/// Puts an empty label column before the tokens of a line that ReadsAsIndented.
void IndentReservedFirstWord(TokenList& tokens);

}  // namespace plindo
