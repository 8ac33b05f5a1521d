#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "engine/classic/subroutines.h"
#include "engine/common/name_index.h"
#include "engine/common/settings.h"
#include "engine/common/token_list.h"

namespace plindo {

/// The subroutine walk's own state, carried from line to line.
struct SubWalk {
  bool in_macro = false;               // inside a macro body
  bool after_skip = false;             // the last instruction line was a skip instruction
  bool in_sub = false;                 // a subroutine is open
  bool in_main = false;                // the main routine's flow is open
  bool in_interrupt = false;           // an interrupt routine's flow is open
  int32_t sub_start = 0;               // labels position of the open subroutine's first label
  std::string main_label;              // in lower case
  bool sections_end_routines = false;  // of the file being read

  /// The last position of every label appended since sub_start was last set: a name stands in
  /// labels after sub_start exactly when it is here with a greater position. Kept per
  /// subroutine, so that it stays small.
  std::unordered_map<std::string, int32_t, StringHash, std::equal_to<>> labels_since_start;
  /// The jump and branch targets of the open subroutine.
  std::unordered_set<std::string, StringHash, std::equal_to<>> local_targets;

  void AddLocalTarget(std::string_view target) { local_targets.emplace(target); }
  void ClearLocalTargets();
  bool IsLocalTarget(std::string_view label) const { return local_targets.count(label) != 0; }
  /// Whether a label equal to `name` was met after the open subroutine's first label.
  bool FollowsStart(std::string_view name) const;
  /// Makes the label at `position` the first label of a new subroutine.
  void StartSubroutine(int32_t position);
};

/// Classifies the label of `line`: ignored, a label inside the open subroutine, or the first
/// label of a new subroutine (and perhaps one of the special routines).
void CheckLabel(const TokenList& line, const Settings& settings, Subroutines& subs, SubWalk& walk);

}  // namespace plindo
