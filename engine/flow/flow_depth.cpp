#include "engine/flow/flow_depth.h"

#include <algorithm>

namespace plindo {
namespace {

/// Tarjan's strongly connected components, without recursion: deep call chains of large
/// programs must not exhaust the machine stack. Components come out callees first.
std::vector<std::vector<int32_t>> Components(const FlowGraph& graph) {
  const int32_t count = static_cast<int32_t>(graph.routines.size());
  std::vector<int32_t> index(count, -1), low(count, 0);
  std::vector<bool> on_stack(count, false);
  std::vector<int32_t> stack;
  std::vector<std::vector<int32_t>> components;
  int32_t next_index = 0;
  struct Frame {
    int32_t routine;
    std::size_t edge;
  };
  for (int32_t root = 0; root < count; ++root) {
    if (index[root] >= 0) continue;
    std::vector<Frame> frames{{root, 0}};
    index[root] = low[root] = next_index++;
    stack.push_back(root);
    on_stack[root] = true;
    while (!frames.empty()) {
      Frame& frame = frames.back();
      const std::vector<FlowEdge>& edges = graph.routines[frame.routine].edges;
      if (frame.edge < edges.size()) {
        const int32_t target = edges[frame.edge++].target;
        if (index[target] < 0) {
          index[target] = low[target] = next_index++;
          stack.push_back(target);
          on_stack[target] = true;
          frames.push_back({target, 0});
        } else if (on_stack[target]) {
          low[frame.routine] = std::min(low[frame.routine], index[target]);
        }
        continue;
      }
      const int32_t routine = frame.routine;
      frames.pop_back();
      if (!frames.empty()) {
        low[frames.back().routine] = std::min(low[frames.back().routine], low[routine]);
      }
      if (low[routine] != index[routine]) continue;
      std::vector<int32_t> component;
      int32_t member;
      do {
        member = stack.back();
        stack.pop_back();
        on_stack[member] = false;
        component.push_back(member);
      } while (member != routine);
      components.push_back(std::move(component));
    }
  }
  return components;
}

}  // namespace

void ComputeDepths(FlowGraph& graph) {
  std::vector<int32_t> component_of(graph.routines.size());
  const std::vector<std::vector<int32_t>> components = Components(graph);
  for (std::size_t c = 0; c < components.size(); ++c) {
    for (int32_t member : components[c]) component_of[member] = static_cast<int32_t>(c);
  }
  for (std::size_t c = 0; c < components.size(); ++c) {
    const std::vector<int32_t>& members = components[c];
    bool recursion = false, bounded = true, lower_bound = false;
    int depth = 0;
    for (int32_t member : members) {
      const FlowRoutine& routine = graph.routines[member];
      lower_bound = lower_bound || routine.lower_bound;
      for (const FlowEdge& edge : routine.edges) {
        const FlowRoutine& target = graph.routines[edge.target];
        const int step = edge.kind == EdgeKind::kCall ? 1 : 0;
        if (component_of[edge.target] == static_cast<int32_t>(c)) {
          recursion = recursion || edge.kind == EdgeKind::kCall;
          continue;
        }
        depth = std::max(depth, step + target.depth);
        bounded = bounded && target.bounded;
        lower_bound = lower_bound || target.lower_bound;
      }
    }
    if (recursion) {
      std::vector<std::string> names;
      for (auto it = members.rbegin(); it != members.rend(); ++it) {
        names.push_back(graph.routines[*it].name);
      }
      graph.recursions.push_back(std::move(names));
    }
    for (int32_t member : members) {
      FlowRoutine& routine = graph.routines[member];
      routine.depth = depth;
      routine.bounded = bounded && !recursion;
      routine.lower_bound = lower_bound;
    }
  }
}

namespace {

/// The roots' figures, in the order of the tree.
std::vector<RootDepth> RootDepths(const FlowGraph& graph) {
  std::vector<RootDepth> roots;
  for (const FlowRoot& root : graph.roots) {
    const FlowRoutine& routine = graph.routines[root.routine];
    roots.push_back({routine.name, routine.depth, routine.bounded, routine.lower_bound, root.kind});
  }
  return roots;
}

}  // namespace

WorstCase WorstCaseOf(const FlowGraph& graph, const Processor& processor) {
  return WorstCaseOf(RootDepths(graph), processor.stack_levels);
}

std::string StackLine(const FlowGraph& graph, const WorstCase& worst, const Processor& processor) {
  return StackLine(
      RootDepths(graph), worst, processor.name,
      graph.recursions.empty() ? std::vector<std::string>() : graph.recursions.front());
}

std::vector<std::string> DeepestPath(const FlowGraph& graph, int32_t routine) {
  std::vector<std::string> path;
  std::vector<bool> seen(graph.routines.size(), false);
  while (routine >= 0 && !seen[routine]) {
    seen[routine] = true;
    const FlowRoutine& current = graph.routines[routine];
    path.push_back(current.name);
    int32_t next = -1;
    for (const FlowEdge& edge : current.edges) {
      const FlowRoutine& target = graph.routines[edge.target];
      const int reach = (edge.kind == EdgeKind::kCall ? 1 : 0) + target.depth;
      if (reach == current.depth && (!target.bounded || current.bounded)) {
        next = edge.target;
        break;
      }
    }
    routine = next;
  }
  return path;
}

}  // namespace plindo
