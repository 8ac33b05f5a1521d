#pragma once

#include <string>
#include <string_view>

#include "engine/working_list.h"

namespace plindo {

/// Tabs, commas and colons become blanks, the comment from the first ";" goes, trailing
/// blanks go and every run of blanks becomes one blank. A leading blank stays.
std::string CleanLine(std::string_view sLine);

/// Splits a line into lstLine: token 0 is the label column ("" for an indented line),
/// token 1 the mnemonic, directive or macro name, then the operands.
void ParseLine(std::string_view sLine, WorkingList& lstLine);

}  // namespace plindo
