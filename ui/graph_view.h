#pragma once

#include <QByteArray>
#include <QGraphicsView>
#include <QSvgRenderer>
#include <vector>

class QGraphicsSvgItem;

namespace plindo {

/// An SVG picture that the mouse wheel zooms about the pointer and a drag moves.
class GraphView : public QGraphicsView {
  Q_OBJECT

 public:
  explicit GraphView(QWidget* parent = nullptr);

  /// Shows the picture whole (at most at its own size) where its names can be read so, else at
  /// the smallest size where they can, at its first node (the first entry label); false,
  /// showing nothing, when it is not an SVG picture.
  bool SetSvg(const QByteArray& svg);
  void Clear();
  /// Scales the picture so that all of it is seen, never above its own size.
  void FitToView();
  /// The scale below which the names, which Graphviz writes 14 points high, are under 9
  /// pixels; 0 without a picture.
  double ReadableZoom() const;
  /// The scale the picture is shown at (1 for its own size).
  double Zoom() const { return transform().m11(); }

 signals:
  /// A click (not a drag) on the node named `node` in the DOT text.
  void NodeClicked(const QString& node);

 protected:
  void wheelEvent(QWheelEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  /// The place of an element of the picture, in the picture item's own units.
  QRectF ElementRect(const QString& id) const;

  /// The DOT name of the node under `point` of the viewport; "" where there is none.
  QString NodeAt(const QPoint& point) const;

  QSvgRenderer* renderer_;
  std::vector<std::pair<QString, QString>> nodes_;  // each node's element id and name
  QGraphicsSvgItem* item_ = nullptr;
  bool fitted_ = false;  // shown as FitToView left it, not zoomed since
  QPoint pressed_at_;
};

}  // namespace plindo
