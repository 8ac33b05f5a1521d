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

  /// The last position of every label appended since iSub was last set: a name stands in
  /// lstSubs after iSub exactly when it is here with a greater position. Kept per
  /// subroutine, so that it stays small.
  std::unordered_map<std::string, int32_t, StringHash, std::equal_to<>> labels_since_start;
  /// The entries of LocalTargets, for lookups.
  std::unordered_set<std::string, StringHash, std::equal_to<>> local_targets;

  void AddLocalTarget(AnalysisState& state, std::string_view target);
  void ClearLocalTargets(AnalysisState& state);
  bool IsLocalTarget(std::string_view label) const { return local_targets.count(label) != 0; }
  /// Whether a label equal to `name` was met after the open subroutine's first label.
  bool FollowsStart(std::string_view name) const;
  /// Makes the label at `position` the first label of a new subroutine.
  void StartSubroutine(AnalysisState& state, int32_t position);
};

/// Classifies the label of the line in lstLine: ignored, a label inside the open subroutine,
/// or the first label of a new subroutine (and perhaps one of the special routines).
void CheckLabel(AnalysisState& state, SubWalk& walk);

}  // namespace plindo
