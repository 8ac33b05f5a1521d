#pragma once

#include <string>

#include "engine/macro_table.h"
#include "engine/run_context.h"
#include "engine/source_files.h"

namespace plindo {

/// Records, per macro, the calls and macro invocations of its body in MacroCalls.
void GetMacroCalls(RunContext& ctx, const SourceFiles& files, MacroTable& macros,
                   const std::string& sFName);

}  // namespace plindo
