#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/output/call_graph_view.h"

namespace plindo {

/// What of the graph a picture shows.
struct DotLimits {
  std::optional<int> depth;  // only routines at most this many steps below a root
  std::string root;          // only the routines below this one, a root or not ("" for every root)
};

/// A Graphviz digraph of the routines the roots reach: roots drawn as boxes, jumps dashed,
/// the calls that close a recursion red, each node labelled with its name and depth.
std::string DotOutput(const CallGraphView& view, const DotLimits& limits);

/// The digraph of DotOutput with the names of its nodes: node nK is names[K].
struct DotGraph {
  std::string text;
  std::vector<std::string> names;
};

DotGraph DotGraphOf(const CallGraphView& view, const DotLimits& limits);

}  // namespace plindo
