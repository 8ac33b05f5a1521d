#include "ui/center_on_screen.h"

#include <QScreen>

namespace plindo {

void CenterOnScreen(QWidget* window) {
  QRect frame = window->frameGeometry();
  frame.moveCenter(window->screen()->availableGeometry().center());
  window->move(frame.topLeft());
}

}  // namespace plindo
