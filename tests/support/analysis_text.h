#pragma once

#include <string>
#include <vector>

#include "engine/classic/macro_table.h"
#include "engine/classic/subroutines.h"
#include "engine/common/hierarchy.h"

namespace plindo {

/// Each list as "name: entry | entry", for compact comparisons.
std::vector<std::string> SubCallsText(Subroutines& subs);
std::vector<std::string> MacroCallsText(const MacroTable& macros);

/// A hierarchy of the given entries; every entry of level 0 is a root.
Hierarchy HierarchyOf(std::vector<HierarchyEntry> entries);

}  // namespace plindo
