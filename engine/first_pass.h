#pragma once

#include <string>

#include "engine/run_context.h"

namespace plindo {

/// Reads every queued file once, in queue order: repairs its line ends, queues its includes,
/// collects the macro definitions and notes whether the chosen file holds the marker.
void FirstPass(RunContext& ctx, const std::string& sFName);

}  // namespace plindo
