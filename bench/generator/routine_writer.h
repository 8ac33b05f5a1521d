#pragma once

#include <vector>

#include "bench/generator/asm_line.h"
#include "bench/generator/call_graph.h"
#include "bench/generator/macro_library.h"
#include "bench/generator/names.h"
#include "bench/generator/random.h"

namespace plindo::gen {

/// What a routine's body may refer to besides its own call sites.
struct BodyContext {
  const CallGraph& graph;
  const std::vector<Macro>& macros;
  NameBook& names;
};

/// The lines of one routine, from its header comment to the blank line after it: about
/// `target_lines` lines, its call sites, and `local_labels` labels of its own (branch and
/// loop targets), never fewer than its sites and labels need.
std::vector<AsmLine> WriteRoutine(int routine, int target_lines, int local_labels,
                                  BodyContext& context, Random& random);

}  // namespace plindo::gen
