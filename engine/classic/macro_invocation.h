#pragma once

#include <cstdint>
#include <string_view>

#include "engine/classic/macro_table.h"
#include "engine/classic/subroutines.h"
#include "engine/common/token_list.h"

namespace plindo {

/// Appends the callees of macro macro_index, with the arguments of the invocation `line` put in
/// for its parameter references, to every call list from sub_start to the last.
void ExpandMacro(const MacroTable& macros, const TokenList& line, Subroutines& subs,
                 int32_t sub_start, int32_t macro_index);

/// Appends one callee to every call list from sub_start to the last: the open subroutine's first
/// label and every label met since.
void AppendCall(Subroutines& subs, int32_t sub_start, std::string_view callee);

}  // namespace plindo
