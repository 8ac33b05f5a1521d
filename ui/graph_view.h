#pragma once

#include <QByteArray>
#include <QGraphicsView>
#include <QSvgRenderer>

class QGraphicsSvgItem;

namespace plindo {

/// An SVG picture that the mouse wheel zooms about the pointer and a drag moves.
class GraphView : public QGraphicsView {
  Q_OBJECT

 public:
  explicit GraphView(QWidget* parent = nullptr);

  /// Shows the picture whole (at most at its own size); false, showing nothing, when it is
  /// not an SVG picture.
  bool SetSvg(const QByteArray& svg);
  void Clear();
  /// Scales the picture so that all of it is seen, never above its own size.
  void FitToView();
  /// The scale the picture is shown at (1 for its own size).
  double Zoom() const { return transform().m11(); }

 protected:
  void wheelEvent(QWheelEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  QSvgRenderer* renderer_;
  QGraphicsSvgItem* item_ = nullptr;
  bool fitted_ = false;  // shown as FitToView left it, not zoomed since
};

}  // namespace plindo
