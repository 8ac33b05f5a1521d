#pragma once

#include <string>

#include "engine/classic/clist.h"
#include "engine/classic/macro_table.h"
#include "engine/classic/subroutines.h"
#include "engine/common/run_context.h"

namespace plindo {

/// Keeps the first occurrence of every entry, in order.
void KillDuplicates(CList& lstList);
void KillMacroDuplicates(RunContext& ctx, MacroTable& macros);
void KillSubDuplicates(RunContext& ctx, Subroutines& subs);

}  // namespace plindo
