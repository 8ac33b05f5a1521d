#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "engine/analysis_state.h"
#include "engine/name_index.h"

namespace plindo {

/// The subroutine walk's own state, carried from line to line.
struct SubWalk {
  bool bMacro = false;  // inside a macro body
  bool bSkip = false;   // the last instruction line was a skip instruction
  bool bSub = false;    // a subroutine is open
  int32_t iSub = 0;     // lstSubs position of the open subroutine's first label

  /// The last position of every name in lstSubs: a name stands after iSub exactly when its
  /// last position is greater.
  std::unordered_map<std::string, int32_t, StringHash, std::equal_to<>> last_label;
  /// The entries of LocalTargets, for lookups.
  std::unordered_set<std::string, StringHash, std::equal_to<>> local_targets;

  void AddLocalTarget(AnalysisState& state, std::string_view target);
  void ClearLocalTargets(AnalysisState& state);
  bool IsLocalTarget(std::string_view label) const { return local_targets.count(label) != 0; }
};

/// Classifies the label of the line in lstLine: ignored, a label inside the open subroutine,
/// or the first label of a new subroutine (and perhaps one of the special routines).
void CheckLabel(AnalysisState& state, SubWalk& walk);

}  // namespace plindo
