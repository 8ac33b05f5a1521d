#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace plindo {

/// A hierarchy may hold at most this many entries.
inline constexpr int32_t kMaxHierarchyEntries = 32767;

/// What follows the name of an entry shown above in the tree's lines.
inline constexpr std::string_view kShownAboveMark = " (see above)";

struct HierarchyEntry {
  std::string name;
  int32_t level = 0;  // 0 for a root, one more for each call below it
  bool jump = false;  // reached by a jump rather than a call
  /// Its subtree stands in full higher up the tree, so this entry shows the name alone.
  bool shown_above = false;
  bool declared = false;  // reached by a call a pic-as FNCALL line declares, not by code
};

enum class RootKind { kMain, kInterrupt, kInterruptLow, kInterruptHigh };

struct HierarchyRoot {
  RootKind kind = RootKind::kMain;
  std::size_t entry = 0;  // the root's position among the entries
};

/// The call tree of a run: the main routine, then the interrupt routines, each followed by
/// its callees in pre-order.
struct Hierarchy {
  std::vector<HierarchyEntry> entries;
  std::vector<HierarchyRoot> roots;
  /// Lines written after the trees (the stack figures of the flow analysis).
  std::vector<std::string> notes;
};

}  // namespace plindo
