#include "ui/file_picker.h"

#include <QDir>
#include <QFileInfo>
#include <QFocusEvent>

namespace plindo {

FilePicker::FilePicker(QWidget* parent) : QListWidget(parent) {}

bool FilePicker::SetFolder(const QString& folder) {
  const QFileInfo info(folder);
  if (folder.isEmpty() || !info.isDir() || !QDir(folder).isReadable()) return false;
  folder_ = QDir::cleanPath(info.absoluteFilePath());
  clear();
  // Without QDir::CaseSensitive the pattern matches in any letter case.
  addItems(QDir(folder_).entryList({QStringLiteral("*.asm")}, QDir::Files,
                                   QDir::Name | QDir::IgnoreCase));
  return true;
}

void FilePicker::focusOutEvent(QFocusEvent* event) {
  QListWidget::focusOutEvent(event);
  // Menus, message boxes and other programs taking the keyboard leave the window's own focus
  // where it was; only a move to another part of the window counts.
  switch (event->reason()) {
    case Qt::ActiveWindowFocusReason:
    case Qt::PopupFocusReason:
    case Qt::MenuBarFocusReason:
      return;
    default:
      emit FocusLost();
  }
}

}  // namespace plindo
