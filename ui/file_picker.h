#pragma once

#include <QListWidget>
#include <QString>

namespace plindo {

/// The "*.asm" files of one folder, matched in any letter case. A file is chosen with a
/// double-click, Enter or Space; the list shows where the keyboard is as soon as it has it.
class FilePicker : public QListWidget {
  Q_OBJECT

 public:
  explicit FilePicker(QWidget* parent = nullptr);

  /// The listed folder, with "/" separators.
  QString Folder() const { return folder_; }
  /// Lists `folder`; false, with nothing changed, when it cannot be listed.
  bool SetFolder(const QString& folder);

 signals:
  /// The keyboard focus went to another part of the window.
  void FocusLost();
  /// The user chose a file to run.
  void FileChosen(QListWidgetItem* item);

 protected:
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QString folder_;
};

}  // namespace plindo
