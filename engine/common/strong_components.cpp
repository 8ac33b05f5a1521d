/*
 * Finds strongly connected components by Tarjan's method, with an explicit walk of (node, next
 * edge) pairs in place of recursion. Nodes are numbered in discovery order, and low tracks the
 * smallest number reachable while still on the stack. A node whose low equals its own number
 * closes a component, which is popped into `order`.
 */
#include "engine/common/strong_components.h"

#include <algorithm>
#include <utility>

namespace plindo {

StrongComponents FindStrongComponents(const AdjacencyLists& graph) {
  // first has one more entry than there are nodes, so an empty graph (first = {0}) gives count 0
  // and an empty result.
  const int32_t count = static_cast<int32_t>(graph.first.size()) - 1;
  StrongComponents found;
  found.of.assign(count, -1);
  std::vector<int32_t> index(count, -1), low(count, 0), stack;
  std::vector<char> on_stack(count, 0);
  std::vector<std::pair<int32_t, int32_t>> walk;  // a node and its next edge
  int32_t visited = 0;
  auto enter = [&](int32_t v) {
    index[v] = low[v] = visited++;
    stack.push_back(v);
    on_stack[v] = 1;
    walk.emplace_back(v, graph.first[v]);
  };
  for (int32_t root = 0; root < count; ++root) {
    if (index[root] >= 0) continue;
    enter(root);
    while (!walk.empty()) {
      const int32_t v = walk.back().first;
      if (walk.back().second < graph.first[v + 1]) {
        const int32_t w = graph.to[walk.back().second++];
        if (index[w] < 0) {
          enter(w);
        } else if (on_stack[w]) {
          low[v] = std::min(low[v], index[w]);
        }
        continue;
      }
      walk.pop_back();
      // Handing the finished child's low to its parent stands for a recursive call returning.
      if (!walk.empty()) low[walk.back().first] = std::min(low[walk.back().first], low[v]);
      if (low[v] != index[v]) continue;
      const int32_t component = static_cast<int32_t>(found.size.size());
      found.size.push_back(0);
      int32_t w;
      do {
        w = stack.back();
        stack.pop_back();
        on_stack[w] = 0;
        found.of[w] = component;
        found.order.push_back(w);
        ++found.size[component];
      } while (w != v);
    }
  }
  return found;
}

}  // namespace plindo
