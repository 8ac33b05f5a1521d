/*
 * Gives a window, and the children that inherit from it, an 8.25-point font whose family list ends
 * with the window's current family.
 */
#include "ui/form_font.h"

namespace plindo {

void UseFormFont(QWidget* window) {
  QFont form_font = window->font();
  form_font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Microsoft Sans Serif"),
                         QStringLiteral("Liberation Sans"), QStringLiteral("Arial"),
                         QStringLiteral("DejaVu Sans Condensed"), form_font.family()});
  form_font.setPointSizeF(8.25);
  window->setFont(form_font);
}

}  // namespace plindo
