#pragma once

#include <optional>
#include <string>

#include "engine/output/call_graph_view.h"

namespace plindo {

/// What of the graph a picture shows.
struct DotLimits {
  std::optional<int> depth;  // only routines at most this many steps below a root
  std::string root;          // only the routines below this one, a root or not ("" for every root)
};

/// `text` as a DOT string: quoted, with quotes and backslashes escaped.
std::string DotQuoted(const std::string& text);

/// A Graphviz digraph of the routines the roots reach: roots drawn as boxes, jumps dashed,
/// the calls that close a recursion red, each node labelled with its name and depth.
std::string DotOutput(const CallGraphView& view, const DotLimits& limits);

}  // namespace plindo
