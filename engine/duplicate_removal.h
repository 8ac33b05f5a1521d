#pragma once

#include <string>

#include "engine/clist.h"
#include "engine/run_context.h"

namespace plindo {

/// Keeps the first occurrence of every entry, in order.
void KillDuplicates(CList& lstList);
void KillMacroDuplicates(RunContext& ctx, const std::string& sFName);
void KillSubDuplicates(RunContext& ctx, const std::string& sFName);

}  // namespace plindo
