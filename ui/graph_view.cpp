#include "ui/graph_view.h"

#include <QApplication>
#include <QGraphicsSvgItem>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QXmlStreamReader>
#include <algorithm>
#include <cmath>

namespace plindo {
namespace {

// One notch of the wheel (120 units) zooms by about a fifth; the scale stays within reason.
constexpr double kZoomPerUnit = 1.0015;
constexpr double kMinZoom = 0.02;
constexpr double kMaxZoom = 20.0;

/// Each node of a Graphviz picture: its element id and its title, the node's name in the DOT
/// text.
std::vector<std::pair<QString, QString>> NodesOf(const QByteArray& svg) {
  std::vector<std::pair<QString, QString>> nodes;
  QXmlStreamReader xml(svg);
  QString id;
  while (!xml.atEnd()) {
    if (xml.readNext() != QXmlStreamReader::StartElement) continue;
    if (xml.name() == QLatin1String("g")) {
      const bool node = xml.attributes().value(QLatin1String("class")) == QLatin1String("node");
      id = node ? xml.attributes().value(QLatin1String("id")).toString() : QString();
    } else if (xml.name() == QLatin1String("title") && !id.isEmpty()) {
      nodes.emplace_back(id, xml.readElementText());
      id.clear();
    }
  }
  return nodes;
}

}  // namespace

GraphView::GraphView(QWidget* parent) : QGraphicsView(parent) {
  // The scene, made first, goes first: its picture draws with the renderer.
  setScene(new QGraphicsScene(this));
  renderer_ = new QSvgRenderer(this);
  setDragMode(QGraphicsView::ScrollHandDrag);
  setTransformationAnchor(QGraphicsView::AnchorUnderMouse);
  setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
  setBackgroundBrush(Qt::white);
}

bool GraphView::SetSvg(const QByteArray& svg) {
  Clear();
  if (!renderer_->load(svg)) return false;
  nodes_ = NodesOf(svg);
  item_ = new QGraphicsSvgItem;
  item_->setSharedRenderer(renderer_);
  scene()->addItem(item_);
  scene()->setSceneRect(item_->boundingRect());
  FitToView();
  if (Zoom() < ReadableZoom()) {
    setTransform(QTransform::fromScale(ReadableZoom(), ReadableZoom()));
    fitted_ = false;
    // Graphviz names the nodes node1, node2, ... in the order of the DOT text: roots first.
    ensureVisible(item_->mapRectToScene(ElementRect(QStringLiteral("node1"))));
  }
  return true;
}

double GraphView::ReadableZoom() const {
  if (item_ == nullptr || renderer_->viewBoxF().isEmpty()) return 0;
  const double units = item_->boundingRect().height() / renderer_->viewBoxF().height();
  return 9.0 / (14.0 * units);
}

QRectF GraphView::ElementRect(const QString& id) const {
  const QRectF box = renderer_->viewBoxF();
  const QRectF size = item_->boundingRect();
  if (!renderer_->elementExists(id) || box.isEmpty()) return QRectF(size.topLeft(), QSizeF(1, 1));
  const QRectF rect = renderer_->transformForElement(id).mapRect(renderer_->boundsOnElement(id));
  const double sx = size.width() / box.width(), sy = size.height() / box.height();
  return QRectF((rect.x() - box.x()) * sx, (rect.y() - box.y()) * sy, rect.width() * sx,
                rect.height() * sy);
}

void GraphView::Clear() {
  nodes_.clear();
  scene()->clear();
  item_ = nullptr;
  fitted_ = false;
  resetTransform();
}

void GraphView::FitToView() {
  if (item_ == nullptr) return;
  const QRectF picture = item_->boundingRect();
  const QRect room = viewport()->rect();
  if (picture.isEmpty() || room.isEmpty()) return;
  const double zoom =
      std::min({1.0, room.width() / picture.width(), room.height() / picture.height()});
  setTransform(QTransform::fromScale(zoom, zoom));
  centerOn(item_);
  fitted_ = true;
}

void GraphView::wheelEvent(QWheelEvent* event) {
  const double factor = std::pow(kZoomPerUnit, event->angleDelta().y());
  const double step = std::clamp(Zoom() * factor, kMinZoom, kMaxZoom) / Zoom();
  scale(step, step);
  fitted_ = false;
  event->accept();
}

void GraphView::mousePressEvent(QMouseEvent* event) {
  pressed_at_ = event->pos();
  QGraphicsView::mousePressEvent(event);
}

void GraphView::mouseReleaseEvent(QMouseEvent* event) {
  QGraphicsView::mouseReleaseEvent(event);
  // A drag moves the picture; only a click names a node.
  if (event->button() != Qt::LeftButton ||
      (event->pos() - pressed_at_).manhattanLength() > QApplication::startDragDistance()) {
    return;
  }
  if (const QString name = NodeAt(event->pos()); !name.isEmpty()) emit NodeClicked(name);
}

QString GraphView::NodeAt(const QPoint& point) const {
  if (item_ == nullptr) return QString();
  const QPointF at = item_->mapFromScene(mapToScene(point));
  for (const auto& [id, name] : nodes_) {
    if (ElementRect(id).contains(at)) return name;
  }
  return QString();
}

void GraphView::resizeEvent(QResizeEvent* event) {
  QGraphicsView::resizeEvent(event);
  // A picture the user has not zoomed stays whole as the window changes size.
  if (fitted_) FitToView();
}

}  // namespace plindo
