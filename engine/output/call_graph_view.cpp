#include "engine/output/call_graph_view.h"

#include <string_view>
#include <unordered_set>

#include "engine/classic/tree_depths.h"
#include "engine/flow/flow_depth.h"

namespace plindo {
namespace {

/// Each routine as its first place in the classic tree shows it.
void FillRoutines(const Hierarchy& hierarchy, const TreeDepths& tree, CallGraphView& view) {
  const std::vector<HierarchyEntry>& entries = hierarchy.entries;
  std::unordered_set<std::string_view> seen;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (!seen.insert(entries[i].name).second) continue;
    ViewRoutine routine;
    routine.name = entries[i].name;
    for (std::size_t child : tree.Children(i)) routine.calls.push_back(entries[child].name);
    routine.depth = tree.Height(i);
    routine.bounded = tree.Bounded(i);
    view.routines.push_back(std::move(routine));
  }
}

void FillClassic(const Hierarchy& hierarchy, const Processor& processor, CallGraphView& view) {
  if (processor.family != ProcessorFamily::kUnknown) {
    view.processor = processor.name;
    view.worst.limit = processor.stack_levels;
  }
  const TreeDepths tree(hierarchy.entries);
  FillRoutines(hierarchy, tree, view);
  for (const HierarchyRoot& root : hierarchy.roots) {
    ViewRoot view_root;
    view_root.kind = root.kind;
    view_root.name = hierarchy.entries[root.entry].name;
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

CallGraphView ViewOf(const Hierarchy& hierarchy, const Processor& processor,
                     const std::optional<FlowAnalysis>& flow, const std::string& file) {
  CallGraphView view;
  view.file = file;
  view.flow = flow.has_value();
  if (flow) {
    FillFlow(*flow, view);
    view.stack_line = StackLine(flow->graph, flow->worst, flow->processor);
  } else {
    FillClassic(hierarchy, processor, view);
    FillClassicStack(view);
  }
  return view;
}

}  // namespace plindo
