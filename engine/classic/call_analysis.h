#pragma once

#include <string>

#include "engine/classic/macro_table.h"
#include "engine/classic/source_files.h"
#include "engine/classic/subroutines.h"
#include "engine/common/run_context.h"

namespace plindo {

/// What the passes up to the removal of the subroutines' repeats find.
struct CallAnalysis {
  SourceFiles files;
  MacroTable macros;
  Subroutines subs;
};

/// The passes from the first pass to the removal of the subroutines' repeats, on the chosen
/// file at `chosen_path` and the files it includes.
CallAnalysis AnalyzeCalls(RunContext& ctx, const std::string& chosen_path);

}  // namespace plindo
