#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/macro_table.h"
#include "engine/run_context.h"

namespace plindo {

/// For every invocation entry of MacroCalls, the macros whose lists it was copied through
/// (sorted), at the same positions as the entries; other entries have an empty chain.
struct MacroChains {
  std::vector<std::vector<std::vector<int32_t>>> of_list;
};

/// One expansion pass over MacroCalls: every invocation entry is replaced by the invoked
/// macro's entries, its arguments put in for their parameter references. True when it met an
/// invocation entry; the caller repeats it until it returns false.
bool ExpandMacros(RunContext& ctx, MacroTable& macros, MacroChains& chains,
                  const std::string& sFName);

}  // namespace plindo
