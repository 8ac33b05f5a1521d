#pragma once

#include <optional>
#include <string_view>

#include "engine/common/processor.h"

namespace plindo {

/// The banks of data memory and the pages of program memory of a 12- or 14-bit part, as
/// "16f877a" names it; none for a part the table does not hold (PIC18 parts among them).
std::optional<MemoryLayout> MemoryLayoutOf(std::string_view lower_part);

/// Program words that banksel, pagesel, bankisel or pageselw (`lower_directive`) place on
/// `processor`, as the assembler places them: they depend on its banks and pages. None where
/// that is not known.
std::optional<int> SelectionWords(const Processor& processor, std::string_view lower_directive);

}  // namespace plindo
