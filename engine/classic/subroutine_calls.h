#pragma once

#include <string>

#include "engine/classic/macro_table.h"
#include "engine/classic/source_files.h"
#include "engine/classic/subroutines.h"
#include "engine/common/run_context.h"

namespace plindo {

/// Walks every source file, classifying labels into subroutines and recording, for each
/// label, the names called from it to the end of its subroutine.
Subroutines GetSubCalls(RunContext& ctx, const SourceFiles& files, const MacroTable& macros);

}  // namespace plindo
