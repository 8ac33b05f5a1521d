#include "platform/qt/qt_clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QString>

namespace plindo {

bool QtClipboard::SetText(const std::string& text) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  const QString qtext = QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
  clipboard->setText(qtext);
  return clipboard->text() == qtext;
}

}  // namespace plindo
