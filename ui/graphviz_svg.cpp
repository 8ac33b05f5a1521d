#include "ui/graphviz_svg.h"

#include <gvc.h>

#include <memory>

// The only place that knows Graphviz; the rest of the window sees text in and SVG out.

namespace plindo {
namespace {

/// One Graphviz context for the whole process. Its plugins keep caches of their own (the
/// text layout's last font, for one) that outlive a context: a second context after a freed
/// one reads freed memory. So the context is made once and lives until the process ends.
GVC_t* Context() {
  static GVC_t* const context = gvContext();
  return context;
}

struct GraphClose {
  void operator()(Agraph_t* graph) const { agclose(graph); }
};

/// Renders a laid-out graph; "" when the renderer fails.
std::string RenderSvg(GVC_t* context, Agraph_t* graph) {
  char* data = nullptr;
  unsigned int length = 0;
  std::string svg;
  if (gvRenderData(context, graph, "svg", &data, &length) == 0 && data != nullptr) {
    svg.assign(data, length);
  }
  gvFreeRenderData(data);
  return svg;
}

}  // namespace

SvgDrawing DrawSvg(const std::string& dot, int max_nodes) {
  SvgDrawing drawing;
  GVC_t* const context = Context();
  if (context == nullptr) return drawing;
  const std::unique_ptr<Agraph_t, GraphClose> graph(agmemread(dot.c_str()));
  if (!graph) return drawing;
  drawing.nodes = agnnodes(graph.get());
  if (max_nodes > 0 && drawing.nodes > max_nodes) {
    drawing.status = SvgDrawing::Status::kTooLarge;
    return drawing;
  }
  char charset[] = "charset", latin1[] = "latin1", none[] = "";
  agsafeset(graph.get(), charset, latin1, none);
  if (gvLayout(context, graph.get(), "dot") != 0) return drawing;
  drawing.svg = RenderSvg(context, graph.get());
  gvFreeLayout(context, graph.get());
  if (!drawing.svg.empty()) drawing.status = SvgDrawing::Status::kDrawn;
  return drawing;
}

}  // namespace plindo
