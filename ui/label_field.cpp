#include "ui/label_field.h"

#include <QKeyEvent>

#include "engine/common/text.h"
#include "ui/latin1.h"

namespace plindo {
namespace {

// Source labels are lower-cased byte by byte before they are compared, so names are too.
QString LowerAscii(const QString& text) { return FromLatin1(ToLowerAscii(ToLatin1(text))); }

}  // namespace

void LabelField::focusInEvent(QFocusEvent* event) {
  QLineEdit::focusInEvent(event);
  selectAll();
}

void LabelField::focusOutEvent(QFocusEvent* event) {
  QLineEdit::focusOutEvent(event);
  const QString lower = LowerAscii(text());
  if (lower != text()) setText(lower);
}

void LabelField::keyPressEvent(QKeyEvent* event) {
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  if (!enter || enter_next_ == nullptr) {
    QLineEdit::keyPressEvent(event);
    return;
  }
  event->accept();
  enter_next_->setFocus(Qt::TabFocusReason);
}

}  // namespace plindo
