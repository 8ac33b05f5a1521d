#include "ui/drive_picker.h"

#include <QDir>
#include <QStorageInfo>
#include <algorithm>

namespace plindo {

DrivePicker::DrivePicker(QWidget* parent) : QComboBox(parent) {
  QStringList roots;
  for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
    if (volume.isValid() && volume.isReady()) roots << volume.rootPath();
  }
  // Sorted by name, "/" comes before every other mount point, as "A:/" before "C:/".
  std::sort(roots.begin(), roots.end());
  roots.removeDuplicates();
  for (const QString& root : roots) AddDrive(root);
}

QString DrivePicker::Drive() const { return currentData().toString(); }

bool DrivePicker::SelectDriveOf(const QString& folder) {
  const QStorageInfo volume(folder);
  if (folder.isEmpty() || !volume.isValid() || !volume.isReady()) return false;
  int index = findData(volume.rootPath());
  // A volume that the listing leaves out (a pseudo file system) still has to be shown.
  if (index < 0) index = AddDrive(volume.rootPath());
  setCurrentIndex(index);
  return true;
}

int DrivePicker::AddDrive(const QString& root) {
  addItem(QDir::toNativeSeparators(root), root);
  return count() - 1;
}

}  // namespace plindo
