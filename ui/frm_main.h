#pragma once

#include <QAction>
#include <QActionGroup>
#include <QDateTime>
#include <QFileSystemWatcher>
#include <QLabel>
#include <QListWidgetItem>
#include <QMainWindow>
#include <QMenu>
#include <QTimer>
#include <map>
#include <string>
#include <vector>

#include "engine/common/host.h"
#include "engine/common/settings.h"
#include "platform/file_system.h"
#include "ui/drive_picker.h"
#include "ui/file_picker.h"
#include "ui/folder_options.h"
#include "ui/folder_picker.h"
#include "ui/status_pacer.h"
#include "ui/window_services.h"

namespace plindo {

class frmHierarchy;

/// The main window's title before the start-up sequence adds the version.
inline constexpr char kDesignTitle[] = "Vemra Program Hierarchy";

/// The main window: drive, folder and file pickers, the status line and the menus. A
/// double-click on a file runs the analysis with the window as its host.
class frmMain : public QMainWindow, public Host {
  Q_OBJECT

 public:
  explicit frmMain(WindowServices services);

  /// The start-up sequence, run before the window is first shown; a folder given here is
  /// opened after the stored one. False when another instance runs: it was asked to come
  /// to the front, and this window is not to be shown.
  bool Load(const QString& sFolder = QString());
  /// Ticks Config > Flow Analysis, as a start-up option asks; it is saved at the end as if
  /// the user had ticked it.
  void UseFlowAnalysis() { FlowMenu->setChecked(true); }
  /// The dialect chosen in the menu ("" for each file as it tells).
  std::string ChosenDialect() const;
  void ShowDialect(const std::string& dialect);
  void ShowHierarchy() { HierarchyMenu->trigger(); }
  /// The settings the next run uses (the AutoUpdate choice is read at its start).
  const Settings& RunSettings() const { return settings_; }

  void SetStatus(const std::string& text) override;
  void SetBusy(bool busy) override;
  std::string CurrentFolder() const override;
  void ShowOutcome(const RunResult& result, const std::string& sFName) override;

 protected:
  /// The shut-down save.
  void closeEvent(QCloseEvent* event) override;

 private:
  void BuildMenus();
  void BuildViewMenu();
  void BuildPickers();
  bool ShowFolder(const QString& folder);
  void RestoreFolder(const QString& sPath);
  void BringToFront(const QString& title);
  void DriveChanged();
  void FolderChanged();
  /// Keeps what the folder options show for the folder shown.
  void KeepFolderOptions();
  /// Gives `run` the processor and modules the folder options show.
  void UseFolderOptions(const std::string& sPath, Settings& run) const;
  void RunFile(const QListWidgetItem* item);
  /// Makes `run` read the MPLAB X project in sPath; false, after telling why, when it cannot
  /// be read.
  bool ReadProject(const std::string& sPath, const std::string& sFName, Settings& run);
  /// Gives the classic analysis, which reads the chosen file alone, the processor of the
  /// project in sPath where the user names none.
  void UseProjectDevice(const std::string& sPath, Settings& run);
  void ShowFailure(const QString& status);
  /// Watches the files a run of `sFName` read, so that the file runs again when one changes.
  void WatchFiles(const std::vector<std::string>& files, const QString& sFName);
  /// Runs the watched file again where one of its files differs from what its last run read.
  void RerunChanged();
  /// Where the main label is missing, offers the labels that look like entry points; the one
  /// chosen becomes the main label, as in the special labels dialog. True when one was chosen.
  bool OfferMainLabel(const std::vector<std::string>& candidates);
  void ShowLabels();
  void ShowIncludeFolders();
  void ShowAbout();
  /// Puts the text on the status line and paints it now, since a run holds the event loop.
  void PaintStatus(const std::string& text);

  WindowServices services_;
  Settings settings_;
  RealFileSystem files_;
  // The store may be read only after the single-instance check: until then the folder
  // options show nothing.
  bool store_open_ = false;
  bool project_run_ = false;  // the run under way reads the project of the file's folder
  FolderPicker* dirPath;
  DrivePicker* drvPath;
  FilePicker* filASM;
  FolderOptions* fraFolder;
  QLabel* lblStatus;
  StatusPacer status_;
  QMenu* ConfigMenu;
  QAction* LabelMenu;
  QAction* FoldersMenu;
  QAction* ConfigSeperator;
  QAction* UpdateMenu;
  QAction* FlowMenu;
  QMenu* DialectMenu;
  /// Each file as it tells, MPASM, pic-as: the dialect's name in each action's data.
  QActionGroup* DialectChoice;
  QAction* AboutMenu;
  QMenu* ViewMenu;
  QAction* HierarchyMenu;
  frmHierarchy* hierarchy_;
  // The files the last run read, with the time each was last written then; the file it ran.
  QFileSystemWatcher watcher_;
  QTimer rerun_;
  std::map<QString, QDateTime> read_;
  QString ran_folder_;
  QString ran_file_;
};

}  // namespace plindo
