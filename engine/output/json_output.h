#pragma once

#include <string>
#include <vector>

#include "engine/common/hierarchy.h"
#include "engine/common/warnings.h"
#include "engine/output/call_graph_view.h"

namespace plindo {

/// The run as one JSON object, for tools: the file, the analysis, the processor and stack
/// limit, the roots with their depths and deepest paths, the worst case, the routines the
/// roots reach, the tree's entries, the warnings and (flow only) the unreached labels. Fields
/// are added, never renamed.
std::string JsonOutput(const CallGraphView& view, const Hierarchy& hierarchy,
                       const std::vector<Warning>& warnings);

}  // namespace plindo
