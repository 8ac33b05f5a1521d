#pragma once

#include <string_view>

#include "engine/working_list.h"

namespace plindo {

/// True for the assembler's directives and the PIC instruction mnemonics, given in lower
/// case: words that can never be labels.
bool IsReservedWord(std::string_view lower_word);

/// A source line whose first column holds a reserved word or a "#" directive is read as if it
/// were indented: an empty label column is put before its tokens.
void IndentReservedFirstWord(WorkingList& lstLine);

}  // namespace plindo
