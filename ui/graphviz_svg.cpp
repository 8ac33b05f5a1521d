#include "ui/graphviz_svg.h"

#include <gvc.h>

#include <memory>

// The only place that knows Graphviz; the rest of the window sees text in and SVG out.

namespace plindo {
namespace {

struct ContextFree {
  void operator()(GVC_t* context) const { gvFreeContext(context); }
};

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
  const std::unique_ptr<GVC_t, ContextFree> context(gvContext());
  if (!context) return drawing;
  const std::unique_ptr<Agraph_t, GraphClose> graph(agmemread(dot.c_str()));
  if (!graph) return drawing;
  drawing.nodes = agnnodes(graph.get());
  if (max_nodes > 0 && drawing.nodes > max_nodes) {
    drawing.status = SvgDrawing::Status::kTooLarge;
    return drawing;
  }
  char charset[] = "charset", latin1[] = "latin1", none[] = "";
  agsafeset(graph.get(), charset, latin1, none);
  if (gvLayout(context.get(), graph.get(), "dot") != 0) return drawing;
  drawing.svg = RenderSvg(context.get(), graph.get());
  gvFreeLayout(context.get(), graph.get());
  if (!drawing.svg.empty()) drawing.status = SvgDrawing::Status::kDrawn;
  return drawing;
}

}  // namespace plindo
