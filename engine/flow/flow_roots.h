#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/common/hierarchy.h"
#include "engine/common/run_context.h"
#include "engine/flow/flow_program.h"
#include "engine/flow/flow_routines.h"
#include "engine/flow/flow_step.h"

namespace plindo {

/// An entry routine as found: its kind and the statement it starts at.
struct RootStatement {
  RootKind kind = RootKind::kMain;
  int32_t statement = kNowhere;
};

/// The entry routines of a program, main first, then the interrupt routines as the tree shows
/// them: the special labels of the settings (for main also the END directive's label), else
/// the code at the processor's reset and interrupt vectors. None when there is no main
/// routine. Warns of a special label given but not found and of one that names no code.
std::vector<RootStatement> FindRoots(RunContext& ctx, const FlowProgram& program,
                                     const FlowSteps& steps);

/// The first label of a name as the settings store it (lower case), compared ignoring case;
/// kNowhere when there is none.
int32_t LabelNamed(const FlowProgram& program, std::string_view lower_name);

/// Whether a label stands where no code follows it, as one written just before an org.
bool NamesNoCode(const FlowProgram& program, int32_t label);

/// Of a graph with a routine for every code label (`routine_of`: per statement, the routine
/// that starts there) and their depths: the routines that no other one calls, jumps or runs
/// on into and whose code calls others (also through the routines it jumps to) look like
/// entry points. Up to five, in the order of the text.
std::vector<std::string> EntryCandidates(const FlowProgram& program, const FlowGraph& graph,
                                         const std::vector<int32_t>& routine_of);

}  // namespace plindo
