#pragma once

#include <string>
#include <vector>

#include "engine/analysis_state.h"
#include "engine/run_context.h"

namespace plindo {

/// Each list as "name: entry | entry", for compact comparisons.
std::vector<std::string> ListsText(const WorkingList& names, const CLists& lists);
inline std::vector<std::string> SubCallsText(const AnalysisState& state) {
  return ListsText(state.lstSubs, state.SubCalls);
}
inline std::vector<std::string> MacroCallsText(const AnalysisState& state) {
  return ListsText(state.lstMacros, state.MacroCalls);
}

/// Runs the passes from the first pass to the removal of the subroutines' repeats on a file
/// already written, as a run does.
void AnalyzeCalls(RunContext& ctx, const std::string& path, const std::string& sFName);

}  // namespace plindo
