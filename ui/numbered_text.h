#pragma once

#include <QPlainTextEdit>
#include <QWidget>

namespace plindo {

/// Read-only text with the number of each line in a margin on its left.
class NumberedText : public QPlainTextEdit {
  Q_OBJECT

 public:
  explicit NumberedText(QWidget* parent = nullptr);

  /// The margin's width: room for the last line's number.
  int NumbersWidth() const;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  friend class LineNumbers;
  void PaintNumbers(QPaintEvent* event);
  void FitMargin();

  QWidget* numbers_;
};

}  // namespace plindo
