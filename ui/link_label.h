#pragma once

#include <QLabel>

namespace plindo {

/// A caption that acts as a link: blue, underlined, with a pointing hand, clicked like a button.
class LinkLabel : public QLabel {
  Q_OBJECT

 public:
  explicit LinkLabel(const QString& text, QWidget* parent = nullptr);

 signals:
  void Clicked();

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;
};

}  // namespace plindo
