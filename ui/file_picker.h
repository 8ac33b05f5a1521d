#pragma once

#include <QListWidget>
#include <QString>

namespace plindo {

/// The "*.asm" files of one folder, matched in any letter case.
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

 protected:
  void focusOutEvent(QFocusEvent* event) override;

 private:
  QString folder_;
};

}  // namespace plindo
