#pragma once

#include <cstdint>
#include <vector>

#include "bench/generator/call_graph.h"
#include "bench/generator/macro_library.h"
#include "bench/generator/random.h"

namespace plindo::gen {

/// The distinct routines a routine calls, directly or through the macros it invokes.
std::vector<int> Callees(const Routine& routine, const std::vector<Macro>& macros);

/// The entries of the program hierarchy the graph gives: the trees of the mainline, the
/// low-priority and the high-priority interrupt routine, every callee expanded in full under
/// each of its callers.
int64_t HierarchyEntries(const CallGraph& graph, const std::vector<Macro>& macros);

/// Fills every routine's call sites: the tasks it owns, some shared routines, some macro
/// invocations. Shared calls are thinned out until the hierarchy fits kHierarchyBudget.
/// Returns the hierarchy's entries.
int64_t PlanCalls(CallGraph& graph, const std::vector<Macro>& macros, Random& random);

}  // namespace plindo::gen
