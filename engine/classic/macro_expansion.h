#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/classic/macro_table.h"
#include "engine/common/run_context.h"

namespace plindo {

/// What expansion keeps from one pass to the next. The first pass finishes every list that
/// can be finished at once; the others are rebuilt pass by pass, and each of their invocation
/// entries carries its chain: the recursive macros whose lists it was copied through
/// (sorted), at the same positions as the entries.
struct MacroChains {
  bool started = false;
  std::vector<char> pending;    // per macro: its list still changes from pass to pass
  std::vector<char> recursive;  // per macro: it takes part in a recursion
  std::vector<char> chained;    // per macro: it can reach a recursion, so its entries have chains
  std::vector<std::vector<std::vector<int32_t>>> of_list;  // per chained list, per entry
};

/// One expansion pass over MacroCalls: every invocation entry is replaced by the invoked
/// macro's entries, its arguments put in for their parameter references. True when it met an
/// invocation entry; the caller repeats it until it returns false.
bool ExpandMacros(RunContext& ctx, MacroTable& macros, MacroChains& chains);

}  // namespace plindo
