#pragma once

#include <cstdint>
#include <vector>

namespace plindo {

/// A directed graph of `first.size() - 1` nodes: the edges of node v lead to
/// to[first[v]] ... to[first[v + 1] - 1], in that order.
struct AdjacencyLists {
  std::vector<int32_t> first{0};
  std::vector<int32_t> to;
};

/// The strongly connected components of a graph: `order` holds the nodes component by
/// component, each component after every component it reaches, a component's nodes in the
/// order they were closed.
struct StrongComponents {
  std::vector<int32_t> of;     // per node: its component
  std::vector<int32_t> order;  // the nodes, component by component
  std::vector<int32_t> size;   // per component: the number of its nodes
};

/// Tarjan's algorithm without recursion: deep chains of calls or macros must not exhaust
/// the machine stack. Roots are taken in node order, edges in list order.
StrongComponents FindStrongComponents(const AdjacencyLists& graph);

}  // namespace plindo
