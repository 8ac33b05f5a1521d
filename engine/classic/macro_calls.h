#pragma once

#include <string>

#include "engine/classic/macro_table.h"
#include "engine/classic/source_files.h"
#include "engine/common/run_context.h"

namespace plindo {

/// Records, per macro, the calls and macro invocations of its body in MacroCalls.
void GetMacroCalls(RunContext& ctx, const SourceFiles& files, MacroTable& macros);

}  // namespace plindo
