#pragma once

#include <cstdint>
#include <string>

#include "engine/run_context.h"

namespace plindo {

/// A hierarchy may hold at most this many entries.
inline constexpr int32_t kMaxHierarchyEntries = 32767;

/// Builds the hierarchy in lstPH (the tag of an entry is its level): the main routine, then
/// the interrupt routines, each followed by its callees in pre-order. False when there is no
/// main routine.
bool GenerateHierarchy(RunContext& ctx, const std::string& sFName);

}  // namespace plindo
