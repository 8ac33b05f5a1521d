#include "engine/output/dot_output.h"

#include <algorithm>
#include <cstdio>
#include <set>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/output/utf8_sequence.h"

namespace plindo {
namespace {

/// Graphviz refuses longer strings; a longer label is joined from several with "+".
constexpr std::size_t kMaxStringBytes = 16000;

/// A name as the text of a DOT string: quotes and backslashes escaped, and each control byte
/// and each byte that is not part of UTF-8 shown as \xHH, which Graphviz cannot turn into
/// a picture that is not XML. Each piece is one character of the label.
std::vector<std::string> LabelPieces(std::string_view name) {
  std::vector<std::string> pieces;
  for (std::size_t i = 0; i < name.size();) {
    const auto byte = static_cast<unsigned char>(name[i]);
    const std::size_t length = Utf8SequenceLength(name, i);
    if (length == 0 || byte < 0x20 || byte == 0x7F) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\\\x%02X", byte);
      pieces.emplace_back(escape);
      ++i;
      continue;
    }
    std::string piece;
    if (byte == '"' || byte == '\\') piece += '\\';
    piece.append(name.substr(i, length));
    pieces.push_back(std::move(piece));
    i += length;
  }
  return pieces;
}

/// The label of a node: its name, and under it its depth.
std::string Label(const std::string& name, const std::string& depth) {
  std::vector<std::string> pieces = LabelPieces(name);
  pieces.push_back("\\n" + depth);
  std::string label = "\"";
  std::size_t size = 0;
  for (const std::string& piece : pieces) {
    if (size + piece.size() > kMaxStringBytes) {
      label += "\" + \"";
      size = 0;
    }
    label += piece;
    size += piece.size();
  }
  return label + "\"";
}

}  // namespace

DotGraph DotGraphOf(const CallGraphView& view, const DotLimits& limits) {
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
    for (const auto* list :
         {&found->second->calls, &found->second->jumps, &found->second->declared}) {
      for (const std::string& target : *list) {
        if (distance.emplace(target, distance[name] + 1).second) queue.push_back(target);
      }
    }
  }
  const std::set<std::pair<std::string, std::string>> recursion(view.recursion_edges.begin(),
                                                                view.recursion_edges.end());
  // Nodes are known by their place: a name is only ever text in a label.
  std::unordered_map<std::string, std::string> ids;
  for (const std::string& name : order) ids.emplace(name, "n" + std::to_string(ids.size()));
  std::string dot = "digraph program {\n  node [shape=ellipse];\n";
  for (const std::string& name : order) {
    auto found = routines.find(name);
    const std::string depth =
        found == routines.end()
            ? "?"
            : (found->second->bounded ? std::to_string(found->second->depth) : "unbounded");
    dot += "  " + ids[name] + " [label=" + Label(name, depth) +
           (roots.count(name) != 0 ? ", shape=box, style=bold" : "") + "];\n";
  }
  for (const std::string& name : order) {
    auto found = routines.find(name);
    if (found == routines.end()) continue;
    if (limits.depth && distance[name] >= *limits.depth) continue;
    for (const std::string& target : found->second->calls) {
      dot += "  " + ids[name] + " -> " + ids[target] +
             (recursion.count({name, target}) != 0 ? " [color=red]" : "") + ";\n";
    }
    for (const std::string& target : found->second->jumps) {
      dot += "  " + ids[name] + " -> " + ids[target] + " [style=dashed" +
             (recursion.count({name, target}) != 0 ? ", color=red" : "") + "];\n";
    }
    for (const std::string& target : found->second->declared) {
      dot += "  " + ids[name] + " -> " + ids[target] + " [style=dotted" +
             (recursion.count({name, target}) != 0 ? ", color=red" : "") + "];\n";
    }
  }
  return {dot + "}\n", order};
}

std::string DotOutput(const CallGraphView& view, const DotLimits& limits) {
  return DotGraphOf(view, limits).text;
}

}  // namespace plindo
