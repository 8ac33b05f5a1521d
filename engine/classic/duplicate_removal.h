#pragma once

#include <string>

#include "engine/classic/clist.h"
#include "engine/classic/macro_table.h"
#include "engine/classic/subroutines.h"
#include "engine/common/run_context.h"

namespace plindo {

/// Keeps the first occurrence of every entry, in order.
void RemoveDuplicates(CList& list);
void RemoveMacroDuplicates(RunContext& ctx, MacroTable& macros);
void RemoveSubDuplicates(RunContext& ctx, Subroutines& subs);

}  // namespace plindo
