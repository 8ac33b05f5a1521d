#pragma once

#include <string>

#include "engine/run_context.h"

namespace plindo {

/// Builds the hierarchy entries in lstPH; false when there is no main routine.
bool GenerateHierarchy(RunContext& ctx, const std::string& sFName);

}  // namespace plindo
