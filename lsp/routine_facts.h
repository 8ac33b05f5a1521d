#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "lsp/program_analysis.h"

namespace plindo {

/// What the flow analysis knows of a routine, as the editor's features tell it.
const FlowRoutine& RoutineOf(const ProgramAnalysis& analysis, int32_t routine);
/// Where its label stands: the whole line when the label is not found in the text.
NamePlace RoutinePlace(const ProgramAnalysis& analysis, int32_t routine);
/// Its depth: "3", "at least 3" where the stack is changed by hand below it, "unbounded";
/// "3 (unreached)" when no entry label reaches it, the depth below it alone.
std::string DepthText(const FlowRoutine& routine);
/// The routines that call it or jump to it, in the order of the text.
std::vector<int32_t> Callers(const ProgramAnalysis& analysis, int32_t routine);
/// "a → b → c": the deepest chain below it.
std::string ChainText(const ProgramAnalysis& analysis, int32_t routine);

/// For every routine, how many routines call or jump to it: all counted at once.
std::vector<int32_t> CallerCounts(const ProgramAnalysis& analysis);
/// The call hierarchy item of a routine.
nlohmann::json RoutineItem(const ProgramAnalysis& analysis, int32_t routine);

}  // namespace plindo
