#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/common/hierarchy.h"

namespace plindo {

/// The depths of the classic tree, each level one call: per entry, how many levels its
/// subtree goes below it, whether recursion lies at or below it, and its children. A routine
/// called from many places appears many times, so all of it is worked out in one pass rather
/// than by walking each entry's subtree.
class TreeDepths {
 public:
  explicit TreeDepths(const std::vector<HierarchyEntry>& entries);

  /// How many levels the entry's subtree goes below it.
  int Height(std::size_t entry) const { return deepest_level_[entry] - entries_[entry].level; }

  /// Whether no recursion lies at or below the entry.
  bool Bounded(std::size_t entry) const { return bounded_[entry] != 0; }

  /// The entries one level below the entry, in the order of the tree.
  std::vector<std::size_t> Children(std::size_t entry) const;

  /// The names down the first of the deepest chains below an entry, the entry first.
  std::vector<std::string> DeepestPath(std::size_t entry) const;

 private:
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

  void Link();
  void Close(std::vector<std::size_t>& open);

  const std::vector<HierarchyEntry>& entries_;
  std::vector<char> bounded_;           // no recursion in each entry's subtree
  std::vector<int32_t> deepest_level_;  // the deepest level in each entry's subtree
  std::vector<std::size_t> first_child_;
  std::vector<std::size_t> next_sibling_;
};

}  // namespace plindo
