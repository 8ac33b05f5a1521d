#include "engine/output/call_graph_view.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "engine/flow/flow_depth.h"
#include "engine/run/run_result.h"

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

/// The view of the classic tree: each routine as its first place in the tree shows it. A
/// routine called from many places appears many times, so the heights and children of every
/// entry are worked out in one pass rather than by walking each entry's subtree.
class TreeView {
 public:
  explicit TreeView(const Hierarchy& hierarchy)
      : entries_(hierarchy.entries),
        bounded_(entries_.size()),
        deepest_level_(entries_.size()),
        first_child_(entries_.size(), kNone),
        next_sibling_(entries_.size(), kNone) {
    Link();
  }

  void Fill(CallGraphView& view) const {
    std::unordered_set<std::string_view> seen;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
      if (!seen.insert(entries_[i].name).second) continue;
      ViewRoutine routine;
      routine.name = entries_[i].name;
      for (std::size_t child = first_child_[i]; child != kNone; child = next_sibling_[child])
        routine.calls.push_back(entries_[child].name);
      routine.depth = Height(i);
      routine.bounded = Bounded(i);
      view.routines.push_back(std::move(routine));
    }
  }

  /// The names down the first of the deepest chains below an entry.
  std::vector<std::string> DeepestPath(std::size_t entry) const {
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

  /// Whether no recursion lies at or below the entry.
  bool Bounded(std::size_t entry) const { return bounded_[entry] != 0; }

  /// How many levels the entry's subtree goes below it.
  int Height(std::size_t entry) const { return deepest_level_[entry] - entries_[entry].level; }

 private:
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

  /// One pass in pre-order: an entry's subtree ends at the next entry no deeper than it, so the
  /// entries whose subtrees are still open form a stack of rising levels.
  void Link() {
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
        (last_child[parent] == kNone ? first_child_[parent] : next_sibling_[last_child[parent]]) =
            k;
        last_child[parent] = k;
      }
      open.push_back(k);
    }
    while (!open.empty()) Close(open);
  }

  void Close(std::vector<std::size_t>& open) {
    const std::size_t closed = open.back();
    open.pop_back();
    if (open.empty()) return;
    deepest_level_[open.back()] = std::max(deepest_level_[open.back()], deepest_level_[closed]);
    bounded_[open.back()] = bounded_[open.back()] && bounded_[closed];
  }

  const std::vector<HierarchyEntry>& entries_;
  std::vector<char> bounded_;           // no recursion in each entry's subtree
  std::vector<int32_t> deepest_level_;  // the deepest level in each entry's subtree
  std::vector<std::size_t> first_child_;
  std::vector<std::size_t> next_sibling_;
};

void FillClassic(const RunResult& result, CallGraphView& view) {
  if (result.processor.family != ProcessorFamily::kUnknown) {
    view.processor = result.processor.name;
    view.worst.limit = result.processor.stack_levels;
  }
  TreeView tree(result.hierarchy);
  tree.Fill(view);
  for (const HierarchyRoot& root : result.hierarchy.roots) {
    ViewRoot view_root;
    view_root.kind = root.kind;
    view_root.name = result.hierarchy.entries[root.entry].name;
    view_root.depth = tree.Height(root.entry);
    view_root.bounded = tree.Bounded(root.entry);
    view_root.path = tree.DeepestPath(root.entry);
    view.roots.push_back(std::move(view_root));
  }
}

void FillFlow(const FlowAnalysis& flow, CallGraphView& view) {
  const FlowGraph& graph = flow.graph;
  if (!flow.processor.name.empty()) view.processor = flow.processor.name;
  view.worst = flow.worst;
  // The routines the roots reach, in the order the tree meets them.
  std::vector<bool> seen(graph.routines.size(), false);
  std::vector<int32_t> order;
  for (const FlowRoot& root : graph.roots) {
    std::vector<int32_t> stack{root.routine};
    while (!stack.empty()) {
      const int32_t r = stack.back();
      stack.pop_back();
      if (seen[r]) continue;
      seen[r] = true;
      order.push_back(r);
      const std::vector<FlowEdge>& edges = graph.routines[r].edges;
      for (auto it = edges.rbegin(); it != edges.rend(); ++it) stack.push_back(it->target);
    }
  }
  for (int32_t r : order) {
    const FlowRoutine& routine = graph.routines[r];
    ViewRoutine view_routine;
    view_routine.name = routine.name;
    if (routine.start >= 0) {
      view_routine.file = flow.files[routine.file];
      view_routine.line = routine.line;
    }
    for (const FlowEdge& edge : routine.edges) {
      const bool call = edge.kind == EdgeKind::kCall;
      const bool jump = edge.kind == EdgeKind::kJump;
      (call   ? view_routine.calls
       : jump ? view_routine.jumps
              : view_routine.declared)
          .push_back(graph.routines[edge.target].name);
      (call   ? view_routine.call_places
       : jump ? view_routine.jump_places
              : view_routine.declared_places)
          .push_back({flow.files[edge.file], edge.line});
    }
    view_routine.depth = routine.depth;
    view_routine.bounded = routine.bounded;
    view.routines.push_back(std::move(view_routine));
  }
  for (const FlowRoot& root : graph.roots) {
    const FlowRoutine& routine = graph.routines[root.routine];
    view.roots.push_back({root.kind, routine.name, routine.depth, routine.bounded,
                          DeepestPath(graph, root.routine)});
  }
  for (const std::vector<std::string>& cycle : graph.recursions) {
    for (std::size_t i = 0; i < cycle.size(); ++i) {
      view.recursion_edges.emplace_back(cycle[i], cycle[(i + 1) % cycle.size()]);
    }
  }
  view.unreached = graph.unreached;
}

/// The classic tree's worst case and stack line, each level one call.
void FillClassicStack(CallGraphView& view) {
  std::vector<RootDepth> roots;
  for (const ViewRoot& root : view.roots)
    roots.push_back({root.name, root.depth, root.bounded, false, root.kind});
  view.worst = WorstCaseOf(roots, view.worst.limit);
  view.stack_line = StackLine(roots, view.worst, view.processor.value_or(""), {});
}

}  // namespace

const char* RootKindName(RootKind kind) {
  switch (kind) {
    case RootKind::kMain:
      return "main";
    case RootKind::kInterrupt:
      return "interrupt";
    case RootKind::kInterruptLow:
      return "interrupt-low";
    case RootKind::kInterruptHigh:
      return "interrupt-high";
  }
  return "main";
}

CallGraphView ViewOf(const RunResult& result, const std::string& file) {
  CallGraphView view;
  view.file = file;
  view.flow = result.flow.has_value();
  if (result.flow) {
    FillFlow(*result.flow, view);
    view.stack_line = StackLine(result.flow->graph, result.flow->worst, result.flow->processor);
  } else {
    FillClassic(result, view);
    FillClassicStack(view);
  }
  return view;
}

}  // namespace plindo
