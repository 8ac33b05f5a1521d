#pragma once

#include <cstdint>
#include <string_view>

#include "engine/analysis_state.h"

namespace plindo {

/// Appends the callees of macro iMacro, with the arguments of the invocation in lstLine put
/// in for its parameter references, to every call list from iSub to the last.
void ExpandMacro(AnalysisState& state, int32_t iSub, int32_t iMacro);

/// Appends one callee to every call list from iSub to the last: the open subroutine's first
/// label and every label met since.
void AppendCall(AnalysisState& state, int32_t iSub, std::string_view callee);

}  // namespace plindo
