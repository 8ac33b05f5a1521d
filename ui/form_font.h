#pragma once

#include <QWidget>

namespace plindo {

/// Gives a window and its children the 8.25-point sans serif that its places were made for,
/// or the closest narrow face that the system has.
void UseFormFont(QWidget* window);

}  // namespace plindo
