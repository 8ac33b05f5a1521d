#pragma once

#include <string>
#include <vector>

#include "engine/analysis_state.h"
#include "engine/run_context.h"

namespace plindo {

/// Each list as "name: entry | entry", for compact comparisons.
std::vector<std::string> SubCallsText(AnalysisState& state);
std::vector<std::string> MacroCallsText(const AnalysisState& state);

/// Resets the state and analyzes the calls of a file already written, as a run does.
void AnalyzeFile(RunContext& ctx, const std::string& path, const std::string& sFName);

}  // namespace plindo
