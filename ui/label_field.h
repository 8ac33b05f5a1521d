#pragma once

#include <QLineEdit>

namespace plindo {

/// A field for one special label name: takes its whole text when focused, passes Enter on
/// as a move to the next field, and lower-cases its text when the focus leaves.
class LabelField : public QLineEdit {
  Q_OBJECT

 public:
  explicit LabelField(QWidget* parent = nullptr) : QLineEdit(parent) {}

  /// Where Enter sends the focus.
  void SetEnterNext(QWidget* next) { enter_next_ = next; }

 protected:
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QWidget* enter_next_ = nullptr;
};

}  // namespace plindo
