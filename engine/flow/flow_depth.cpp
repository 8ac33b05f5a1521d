#include "engine/flow/flow_depth.h"

#include <algorithm>

#include "engine/common/strong_components.h"
#include "engine/flow/flow_guesses.h"

namespace plindo {
namespace {

/// The components of the routine graph, callees first: each component after every one it
/// reaches.
std::vector<std::vector<int32_t>> Components(const FlowGraph& graph) {
  AdjacencyLists lists;
  for (const FlowRoutine& routine : graph.routines) {
    for (const FlowEdge& edge : routine.edges) lists.to.push_back(edge.target);
    lists.first.push_back(static_cast<int32_t>(lists.to.size()));
  }
  const StrongComponents found = FindStrongComponents(lists);
  std::vector<std::vector<int32_t>> components;
  auto member = found.order.begin();
  for (int32_t size : found.size) {
    components.emplace_back(member, member + size);
    member += size;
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
    bool recursion = false, bounded = true, lower_bound = false, given = false;
    int depth = 0;
    for (int32_t member : members) {
      const FlowRoutine& routine = graph.routines[member];
      lower_bound = lower_bound || routine.lower_bound;
      given = given || routine.given;
      if (routine.calls_data || routine.reads_pc) depth = std::max(depth, 1);
      if (routine.stated >= 0) depth = std::max(depth, graph.assumptions[routine.stated].depth);
      for (const FlowEdge& edge : routine.edges) {
        const FlowRoutine& target = graph.routines[edge.target];
        const int step = edge.kind == EdgeKind::kJump ? 0 : 1;
        if (component_of[edge.target] == static_cast<int32_t>(c)) {
          recursion = recursion || edge.kind != EdgeKind::kJump;
          continue;
        }
        depth = std::max(depth, step + target.depth);
        bounded = bounded && target.bounded;
        lower_bound = lower_bound || target.lower_bound;
        given = given || target.given;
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
      routine.given = given;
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
  WorstCase worst = WorstCaseOf(RootDepths(graph), processor.stack_levels);
  if (worst.lower_bound) worst.reasons = GuessReasons(graph.guesses);
  worst.assumptions = graph.assumptions;
  for (const FlowRoot& root : graph.roots) {
    worst.assumed = worst.assumed || graph.routines[root.routine].given;
  }
  return worst;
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
      const int reach = (edge.kind == EdgeKind::kJump ? 0 : 1) + target.depth;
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
