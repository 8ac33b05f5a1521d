#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/common/token_list.h"

namespace plindo {

// A call list entry is a callee name as written, a parameter reference ("%" and a 0-based
// parameter number) or an invocation entry ("&", a macro name, then " " and each argument).

inline bool IsParameterReference(std::string_view entry) {
  return !entry.empty() && entry.front() == '%';
}

inline bool IsInvocation(std::string_view entry) { return !entry.empty() && entry.front() == '&'; }

std::string ParameterReference(int32_t number);

/// The value a parameter reference takes: token `first_argument` + n of tokens, "" when the
/// invocation has no such argument.
std::string_view ParameterValue(std::string_view reference, const TokenList& tokens,
                                int32_t first_argument);

}  // namespace plindo
