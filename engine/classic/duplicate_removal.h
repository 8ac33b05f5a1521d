#pragma once

#include <string>

#include "engine/clist.h"
#include "engine/macro_table.h"
#include "engine/run_context.h"
#include "engine/subroutines.h"

namespace plindo {

/// Keeps the first occurrence of every entry, in order.
void KillDuplicates(CList& lstList);
void KillMacroDuplicates(RunContext& ctx, MacroTable& macros, const std::string& sFName);
void KillSubDuplicates(RunContext& ctx, Subroutines& subs, const std::string& sFName);

}  // namespace plindo
