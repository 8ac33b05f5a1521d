#include "engine/classic/tree_depths.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>

namespace plindo {
namespace {

/// Per entry of the tree: it names a routine that stands above it, with a call between the
/// two, so that the stack grows each time round (a loop of jumps alone does not). The tree
/// stops at such an entry, however deep the recursion goes.
std::vector<char> RecursiveEntries(const std::vector<HierarchyEntry>& entries) {
  std::vector<char> recursive(entries.size(), 0);
  std::vector<std::size_t> path;   // the entries above the current one
  std::vector<int64_t> last_call;  // per place on the path: the last place that is a call
  std::unordered_map<std::string_view, std::size_t> place;  // a name's place on the path
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const HierarchyEntry& entry = entries[i];
    while (!path.empty() && entries[path.back()].level >= entry.level) {
      auto found = place.find(entries[path.back()].name);
      if (found != place.end() && found->second == path.size() - 1) place.erase(found);
      path.pop_back();
      last_call.pop_back();
    }
    if (auto found = place.find(entry.name); found != place.end()) {
      const auto above = static_cast<int64_t>(found->second);
      recursive[i] = !entry.jump || (!last_call.empty() && last_call.back() > above);
    }
    const auto here = static_cast<int64_t>(path.size());
    last_call.push_back(!entry.jump ? here : (last_call.empty() ? -1 : last_call.back()));
    place.emplace(entry.name, path.size());
    path.push_back(i);
  }
  return recursive;
}

}  // namespace

TreeDepths::TreeDepths(const std::vector<HierarchyEntry>& entries)
    : entries_(entries),
      bounded_(entries_.size()),
      deepest_level_(entries_.size()),
      first_child_(entries_.size(), kNone),
      next_sibling_(entries_.size(), kNone) {
  Link();
}

std::vector<std::size_t> TreeDepths::Children(std::size_t entry) const {
  std::vector<std::size_t> children;
  for (std::size_t child = first_child_[entry]; child != kNone; child = next_sibling_[child])
    children.push_back(child);
  return children;
}

std::vector<std::string> TreeDepths::DeepestPath(std::size_t entry) const {
  std::vector<std::string> path{entries_[entry].name};
  for (int height = Height(entry); height > 0; --height) {
    std::size_t child = first_child_[entry];
    while (child != kNone && Height(child) != height - 1) child = next_sibling_[child];
    // A level that skips one leaves no child to follow; the chain ends there.
    if (child == kNone) break;
    entry = child;
    path.push_back(entries_[entry].name);
  }
  return path;
}

/// One pass in pre-order: an entry's subtree ends at the next entry no deeper than it, so the
/// entries whose subtrees are still open form a stack of rising levels.
void TreeDepths::Link() {
  const std::vector<char> recursive = RecursiveEntries(entries_);
  std::vector<std::size_t> open;
  std::vector<std::size_t> last_child(entries_.size(), kNone);
  for (std::size_t k = 0; k < entries_.size(); ++k) {
    const int32_t level = entries_[k].level;
    deepest_level_[k] = level;
    bounded_[k] = !recursive[k];
    while (!open.empty() && entries_[open.back()].level >= level) Close(open);
    if (!open.empty() && entries_[open.back()].level + 1 == level) {
      const std::size_t parent = open.back();
      (last_child[parent] == kNone ? first_child_[parent] : next_sibling_[last_child[parent]]) = k;
      last_child[parent] = k;
    }
    open.push_back(k);
  }
  while (!open.empty()) Close(open);
}

void TreeDepths::Close(std::vector<std::size_t>& open) {
  const std::size_t closed = open.back();
  open.pop_back();
  if (open.empty()) return;
  deepest_level_[open.back()] = std::max(deepest_level_[open.back()], deepest_level_[closed]);
  bounded_[open.back()] = bounded_[open.back()] && bounded_[closed];
}

}  // namespace plindo
