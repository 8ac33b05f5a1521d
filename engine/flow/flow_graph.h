#pragma once

#include "engine/common/run_context.h"
#include "engine/flow/flow_program.h"
#include "engine/flow/flow_routines.h"

namespace plindo {

/// Finds the roots (the special labels, else the reset and interrupt vectors), the routines
/// from control flow and the edges between them. When there is no main routine: no roots
/// and no routines, only the labels that look like entry points.
FlowGraph BuildFlowGraph(RunContext& ctx, const FlowProgram& program);

}  // namespace plindo
