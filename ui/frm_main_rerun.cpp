#include <QFileInfo>

#include "ui/frm_main.h"
#include "ui/shown_path.h"

// The main window runs the file it ran last again when that file or one it includes changes
// on disk.

namespace plindo {

void frmMain::WatchFiles(const std::vector<std::string>& files, const QString& sFName) {
  if (!watcher_.files().isEmpty()) watcher_.removePaths(watcher_.files());
  read_.clear();
  ran_folder_ = filASM->Folder();
  ran_file_ = sFName;
  for (const std::string& file : files) {
    const QString path = PathText(file);
    read_[path] = QFileInfo(path).lastModified();
    watcher_.addPath(path);
  }
}

void frmMain::RerunChanged() {
  bool changed = false;
  for (const auto& [path, written] : read_) {
    changed = changed || QFileInfo(path).lastModified() != written;
    // A file saved by writing a new one in its place is no longer watched.
    if (!watcher_.files().contains(path) && QFileInfo::exists(path)) watcher_.addPath(path);
  }
  // Only while its folder is shown, and the run's own write of the hierarchy counts for none.
  if (!changed || filASM->Folder() != ran_folder_) return;
  const QList<QListWidgetItem*> items = filASM->findItems(ran_file_, Qt::MatchExactly);
  if (!items.isEmpty()) RunFile(items.front());
}

}  // namespace plindo
