#include <QCloseEvent>
#include <QDir>
#include <QScreen>

#include "platform/mplab_path.h"
#include "plindo/version.h"
#include "ui/center_on_screen.h"
#include "ui/frm_hierarchy.h"
#include "ui/frm_main.h"

// The start-up sequence and the shut-down save of the main window.

namespace plindo {

bool frmMain::Load(const QString& sFolder) {
  const QString title = QString::fromLatin1(kDesignTitle) +
                        QStringLiteral(" v%1.%2").arg(kVersionMajor).arg(kVersionMinor);
  // Until the check has passed nothing may touch the settings.
  if (!services_.instance.Claim(title)) return false;
  setWindowTitle(title);
  store_open_ = true;
  const StoredSettings stored = services_.settings.Read();
  settings_ = stored.run;
  UpdateMenu->setChecked(settings_.bAutoUpdate);
  FlowMenu->setChecked(settings_.bFlowAnalysis);
  ShowDialect(settings_.dialect);
  RestoreFolder(stored.sPath);
  if (!sFolder.isEmpty()) ShowFolder(sFolder);
  fraFolder->Show(services_.settings.ReadFolder(filASM->Folder()));
  // The first look is the smallest size, the 327 by 300 client area under the menu bar.
  resize(StartSize(minimumSizeHint(), screen()->availableGeometry().size()));
  CenterOnScreen(this);
  return true;
}

bool frmMain::ShowFolder(const QString& folder) {
  return drvPath->SelectDriveOf(folder) && dirPath->SetPath(folder) && filASM->SetFolder(folder);
}

void frmMain::RestoreFolder(const QString& sPath) {
  // Nothing stored yet stands for the folder the program started in, so that the first
  // start finds the standard include folder too.
  const QString folder = sPath.isEmpty() ? QDir::currentPath() : QDir::fromNativeSeparators(sPath);
  // The first step that fails ends the restore without a word.
  if (ShowFolder(folder)) settings_.sMplabPath = GetMplabPath();
}

void frmMain::BringToFront(const QString& title) {
  if (title != windowTitle()) return;
  setWindowState(windowState() & ~Qt::WindowMinimized);
  raise();
  activateWindow();
}

void frmMain::closeEvent(QCloseEvent* event) {
  // The result window keeps its size and place as it goes with the program.
  hierarchy_->close();
  KeepFolderOptions();
  StoredSettings stored{settings_, QDir::toNativeSeparators(filASM->Folder())};
  stored.run.bAutoUpdate = UpdateMenu->isChecked();
  stored.run.bFlowAnalysis = FlowMenu->isChecked();
  stored.run.dialect = ChosenDialect();
  services_.settings.Write(stored);
  QMainWindow::closeEvent(event);
}

}  // namespace plindo
