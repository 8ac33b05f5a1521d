#include "ui/center_on_screen.h"

#include <QScreen>
#include <algorithm>

namespace plindo {

QPoint CentredPlace(const QRect& frame, const QRect& room) {
  QRect centred = frame;
  centred.moveCenter(room.center());
  return {std::max(centred.left(), room.left()), std::max(centred.top(), room.top())};
}

QSize StartSize(const QSize& first_look, const QSize& room) {
  const QSize share(room.width() * 3 / 10, room.height() * 9 / 20);
  return first_look.expandedTo(share).boundedTo(room);
}

void CenterOnScreen(QWidget* window) {
  window->move(CentredPlace(window->frameGeometry(), window->screen()->availableGeometry()));
}

}  // namespace plindo
