#pragma once

#include <string>

#include "engine/run_context.h"

namespace plindo {

/// Walks every source file, classifying labels into subroutines and recording, for each
/// label, the names called from it to the end of its subroutine.
void GetSubCalls(RunContext& ctx, const std::string& sFName);

}  // namespace plindo
