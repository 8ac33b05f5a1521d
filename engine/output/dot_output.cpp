#include "engine/output/dot_output.h"

#include <algorithm>
#include <set>
#include <unordered_map>

namespace plindo {
std::string DotQuoted(const std::string& text) {
  std::string quoted = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') quoted += '\\';
    quoted += c;
  }
  return quoted + "\"";
}

std::string DotOutput(const CallGraphView& view, const DotLimits& limits) {
  std::unordered_map<std::string, const ViewRoutine*> routines;
  for (const ViewRoutine& routine : view.routines) routines.emplace(routine.name, &routine);
  // Breadth first from the roots, so that each routine gets its least distance.
  std::unordered_map<std::string, int> distance;
  std::vector<std::string> order, queue;
  std::set<std::string> roots;
  // Any routine may be the root of the picture.
  std::vector<std::string> starts{limits.root};
  if (limits.root.empty()) {
    starts.clear();
    for (const ViewRoot& root : view.roots) starts.push_back(root.name);
  }
  for (const std::string& start : starts) {
    roots.insert(start);
    if (distance.emplace(start, 0).second) queue.push_back(start);
  }
  for (std::size_t i = 0; i < queue.size(); ++i) {
    const std::string name = queue[i];
    order.push_back(name);
    auto found = routines.find(name);
    if (found == routines.end()) continue;
    if (limits.depth && distance[name] >= *limits.depth) continue;
    for (const auto* list : {&found->second->calls, &found->second->jumps}) {
      for (const std::string& target : *list) {
        if (distance.emplace(target, distance[name] + 1).second) queue.push_back(target);
      }
    }
  }
  const std::set<std::pair<std::string, std::string>> recursion(view.recursion_edges.begin(),
                                                                view.recursion_edges.end());
  std::string dot = "digraph program {\n  node [shape=ellipse];\n";
  for (const std::string& name : order) {
    auto found = routines.find(name);
    const std::string depth =
        found == routines.end()
            ? "?"
            : (found->second->bounded ? std::to_string(found->second->depth) : "unbounded");
    // The label's "\n" is DOT's own line break, written after the name is escaped.
    std::string label = DotQuoted(name);
    label.insert(label.size() - 1, "\\n" + depth);
    dot += "  " + DotQuoted(name) + " [label=" + label +
           (roots.count(name) != 0 ? ", shape=box, style=bold" : "") + "];\n";
  }
  for (const std::string& name : order) {
    auto found = routines.find(name);
    if (found == routines.end()) continue;
    if (limits.depth && distance[name] >= *limits.depth) continue;
    for (const std::string& target : found->second->calls) {
      dot += "  " + DotQuoted(name) + " -> " + DotQuoted(target) +
             (recursion.count({name, target}) != 0 ? " [color=red]" : "") + ";\n";
    }
    for (const std::string& target : found->second->jumps) {
      dot += "  " + DotQuoted(name) + " -> " + DotQuoted(target) + " [style=dashed" +
             (recursion.count({name, target}) != 0 ? ", color=red" : "") + "];\n";
    }
  }
  return dot + "}\n";
}

}  // namespace plindo
