#include "ui/folder_picker.h"

#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QStyle>

namespace plindo {
namespace {

/// The folder and every folder above it, the drive's root first.
QStringList FolderChain(const QString& folder) {
  QStringList chain;
  QDir dir(folder);
  do {
    chain.prepend(dir.absolutePath());
  } while (dir.cdUp());
  return chain;
}

QString FolderName(const QString& folder) {
  const QString name = QFileInfo(folder).fileName();
  return name.isEmpty() ? QDir::toNativeSeparators(folder) : name;
}

}  // namespace

FolderPicker::FolderPicker(QWidget* parent) : QTreeWidget(parent) {
  setHeaderHidden(true);
  setRootIsDecorated(false);
  setIndentation(12);
  setItemsExpandable(false);
  connect(this, &QTreeWidget::itemActivated, this,
          [this](QTreeWidgetItem* item) { SetPath(item->data(0, Qt::UserRole).toString()); });
}

bool FolderPicker::SetPath(const QString& folder) {
  const QFileInfo info(folder);
  if (folder.isEmpty() || !info.isDir() || !QDir(folder).isReadable()) return false;
  const QString path = QDir::cleanPath(info.absoluteFilePath());
  const bool changed = path != path_;
  path_ = path;
  List();
  if (changed) emit PathChanged();
  return true;
}

void FolderPicker::List() {
  clear();
  QTreeWidgetItem* open = nullptr;
  for (const QString& folder : FolderChain(path_)) open = AddFolder(open, folder, true);
  const QDir dir(path_);
  const QStringList subfolders =
      dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
  for (const QString& name : subfolders) AddFolder(open, dir.filePath(name), false);
  expandAll();
  setCurrentItem(open);
  scrollToItem(open);
}

QTreeWidgetItem* FolderPicker::AddFolder(QTreeWidgetItem* parent, const QString& folder,
                                         bool open) {
  auto* item = parent == nullptr ? new QTreeWidgetItem(this) : new QTreeWidgetItem(parent);
  item->setText(0, FolderName(folder));
  item->setData(0, Qt::UserRole, folder);
  item->setIcon(0, style()->standardIcon(open ? QStyle::SP_DirOpenIcon : QStyle::SP_DirClosedIcon));
  return item;
}

}  // namespace plindo
