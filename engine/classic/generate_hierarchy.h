#pragma once

#include <optional>
#include <string>

#include "engine/classic/subroutines.h"
#include "engine/common/hierarchy.h"
#include "engine/common/run_context.h"

namespace plindo {

/// Builds the hierarchy from the subroutines' call lists; no value when there is no main
/// routine. Raises LimitError when it would pass kMaxHierarchyEntries.
std::optional<Hierarchy> GenerateHierarchy(RunContext& ctx, Subroutines& subs);

}  // namespace plindo
