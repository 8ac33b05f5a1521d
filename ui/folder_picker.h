#pragma once

#include <QString>
#include <QTreeWidget>

namespace plindo {

/// The folders of one drive as a tree: the open folder with the folders above it, and its
/// subfolders. Activating a folder (double-click or Enter) opens it.
class FolderPicker : public QTreeWidget {
  Q_OBJECT

 public:
  explicit FolderPicker(QWidget* parent = nullptr);

  /// The open folder, with "/" separators.
  QString Path() const { return path_; }
  /// Opens `folder`; false, with nothing changed, when it cannot be listed.
  bool SetPath(const QString& folder);

 signals:
  /// The open folder is another one now.
  void PathChanged();

 private:
  void List();
  QTreeWidgetItem* AddFolder(QTreeWidgetItem* parent, const QString& folder, bool open);

  QString path_;
};

}  // namespace plindo
