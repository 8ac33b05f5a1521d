#pragma once

#include <QWidget>

namespace plindo {

/// Moves a window, before it is shown, to the middle of its screen.
void CenterOnScreen(QWidget* window);

}  // namespace plindo
