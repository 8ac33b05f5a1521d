#pragma once

#include <string>

namespace plindo {

/// What drawing a graph gave.
struct SvgDrawing {
  enum class Status { kDrawn, kTooLarge, kFailed };
  Status status = Status::kFailed;
  std::string svg;  // kDrawn: the picture
  int nodes = 0;    // the number of nodes in the graph (0 when it could not be read)
};

/// Lays a DOT graph out with Graphviz's dot and renders it as SVG. A graph of more than
/// `max_nodes` nodes is only counted (0: no limit): dot takes minutes on thousands of nodes.
/// Names are bytes, one Latin-1 character each, as everywhere in the program.
SvgDrawing DrawSvg(const std::string& dot, int max_nodes = 0);

}  // namespace plindo
