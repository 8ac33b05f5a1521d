#include "ui/numbered_text.h"

#include <QPaintEvent>
#include <QPainter>
#include <QTextBlock>
#include <algorithm>

namespace plindo {

/// The margin, painted by the text it numbers.
class LineNumbers : public QWidget {
 public:
  explicit LineNumbers(NumberedText* text) : QWidget(text), text_(text) {}
  QSize sizeHint() const override { return {text_->NumbersWidth(), 0}; }

 protected:
  void paintEvent(QPaintEvent* event) override { text_->PaintNumbers(event); }

 private:
  NumberedText* text_;
};

NumberedText::NumberedText(QWidget* parent)
    : QPlainTextEdit(parent), numbers_(new LineNumbers(this)) {
  numbers_->setObjectName(QStringLiteral("lineNumbers"));
  connect(this, &QPlainTextEdit::blockCountChanged, this, &NumberedText::FitMargin);
  connect(this, &QPlainTextEdit::updateRequest, this, [this](const QRect& rect, int dy) {
    if (dy != 0) {
      numbers_->scroll(0, dy);
    } else {
      numbers_->update(0, rect.y(), numbers_->width(), rect.height());
    }
  });
  FitMargin();
}

int NumberedText::NumbersWidth() const {
  const int digits = static_cast<int>(QString::number(std::max(1, blockCount())).size());
  return 8 + fontMetrics().horizontalAdvance(QLatin1Char('9')) * digits;
}

void NumberedText::FitMargin() {
  setViewportMargins(NumbersWidth(), 0, 0, 0);
  const QRect inside = contentsRect();
  numbers_->setGeometry(inside.left(), inside.top(), NumbersWidth(), inside.height());
}

void NumberedText::resizeEvent(QResizeEvent* event) {
  QPlainTextEdit::resizeEvent(event);
  FitMargin();
}

void NumberedText::PaintNumbers(QPaintEvent* event) {
  QPainter painter(numbers_);
  painter.fillRect(event->rect(), palette().color(QPalette::AlternateBase));
  painter.setPen(palette().color(QPalette::PlaceholderText));
  QTextBlock block = firstVisibleBlock();
  int top = qRound(blockBoundingGeometry(block).translated(contentOffset()).top());
  while (block.isValid() && top <= event->rect().bottom()) {
    const int height = qRound(blockBoundingRect(block).height());
    if (block.isVisible() && top + height >= event->rect().top()) {
      painter.drawText(0, top, numbers_->width() - 4, fontMetrics().height(), Qt::AlignRight,
                       QString::number(block.blockNumber() + 1));
    }
    top += height;
    block = block.next();
  }
}

}  // namespace plindo
