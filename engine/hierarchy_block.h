#pragma once

#include <string>

#include "engine/run_context.h"

namespace plindo {

/// Writes the hierarchy into the chosen file after every marker line, replacing the block
/// an earlier run left there, after a numbered backup.
void AlterFile(RunContext& ctx, const std::string& sPath, const std::string& sFName);

}  // namespace plindo
