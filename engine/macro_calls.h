#pragma once

#include <string>

#include "engine/run_context.h"

namespace plindo {

/// Records, per macro, the calls and macro invocations of its body in MacroCalls.
void GetMacroCalls(RunContext& ctx, const std::string& sFName);

}  // namespace plindo
