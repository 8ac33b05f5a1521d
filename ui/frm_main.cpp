#include "ui/frm_main.h"

#include <QDir>
#include <QGridLayout>
#include <QGuiApplication>
#include <QInputDialog>
#include <QLayout>
#include <QMenuBar>
#include <initializer_list>

#include "engine/common/errors.h"
#include "engine/common/text.h"
#include "engine/project/mplab_project.h"
#include "engine/project/project_run.h"
#include "engine/run/process_file.h"
#include "ui/form_font.h"
#include "ui/frm_about.h"
#include "ui/frm_hierarchy.h"
#include "ui/frm_include_folders.h"
#include "ui/frm_labels.h"
#include "ui/latin1.h"
#include "ui/message_box.h"
#include "ui/shown_path.h"

namespace plindo {
namespace {

/// The status line's text at the end of a run.
std::string FinalStatus(const RunResult& result, const std::string& sFName) {
  switch (result.outcome) {
    case RunOutcome::kUpdated:
      return "  " + sFName + ": Program Hierarchy Updated in File!";
    case RunOutcome::kTextOut:
      return "  " + sFName + ": Program Hierarchy Copied to Clipboard!";
    case RunOutcome::kMainNotFound:
      return "  " + sFName + ": Terminated, Main not found!";
    case RunOutcome::kFailed:
      break;
  }
  return "  " + sFName + ": " + result.failure.reason;
}

// The height of the folder options' row under the lists, with its spacing.
constexpr int kOptionsHeight = 24;

// How long the files of the last run stay unchanged before it runs again.
constexpr int kRerunDelayMs = 400;

// Added to the final status of a run that read the whole project of the file's folder.
constexpr char kProjectNote[] = " (MPLAB X project)";

}  // namespace

frmMain::frmMain(WindowServices services)
    : services_(services), status_([this](const std::string& text) { PaintStatus(text); }) {
  setObjectName(QStringLiteral("frmMain"));
  setWindowTitle(QString::fromLatin1(kDesignTitle));
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  UseFormFont(this);
  setWindowIcon(QIcon(QStringLiteral(":/plindo.png")));
  BuildMenus();
  BuildViewMenu();
  BuildPickers();
  connect(&services_.instance, &SingleInstance::RaiseRequested, this, &frmMain::BringToFront);
}

void frmMain::BuildMenus() {
  ConfigMenu = menuBar()->addMenu(QStringLiteral("&Config"));
  ConfigMenu->setObjectName(QStringLiteral("ConfigMenu"));
  LabelMenu = ConfigMenu->addAction(QStringLiteral("Special &Labels"));
  LabelMenu->setObjectName(QStringLiteral("LabelMenu"));
  LabelMenu->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_L));
  connect(LabelMenu, &QAction::triggered, this, &frmMain::ShowLabels);
  FoldersMenu = ConfigMenu->addAction(QStringLiteral("&Include Folders..."));
  FoldersMenu->setObjectName(QStringLiteral("FoldersMenu"));
  connect(FoldersMenu, &QAction::triggered, this, &frmMain::ShowIncludeFolders);
  ConfigSeperator = ConfigMenu->addSeparator();
  ConfigSeperator->setObjectName(QStringLiteral("ConfigSeperator"));
  UpdateMenu = ConfigMenu->addAction(QStringLiteral("&AutoUpdate ASM"));
  UpdateMenu->setObjectName(QStringLiteral("UpdateMenu"));
  UpdateMenu->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
  UpdateMenu->setCheckable(true);
  UpdateMenu->setChecked(true);
  FlowMenu = ConfigMenu->addAction(QStringLiteral("&Flow Analysis"));
  FlowMenu->setObjectName(QStringLiteral("FlowMenu"));
  FlowMenu->setCheckable(true);
  DialectMenu = ConfigMenu->addMenu(QStringLiteral("&Dialect"));
  DialectMenu->setObjectName(QStringLiteral("DialectMenu"));
  DialectChoice = new QActionGroup(this);
  for (const auto& [text, name] : {std::pair{"Each File as It &Tells", ""},
                                   std::pair{"&MPASM", "mpasm"}, std::pair{"&pic-as", "pic-as"}}) {
    QAction* choice = DialectMenu->addAction(QString::fromLatin1(text));
    choice->setCheckable(true);
    choice->setData(QString::fromLatin1(name));
    DialectChoice->addAction(choice);
  }
  DialectChoice->actions().front()->setChecked(true);
  AboutMenu = menuBar()->addAction(QStringLiteral("&About"));
  AboutMenu->setObjectName(QStringLiteral("AboutMenu"));
  connect(AboutMenu, &QAction::triggered, this, &frmMain::ShowAbout);
}

std::string frmMain::ChosenDialect() const {
  const QAction* chosen = DialectChoice->checkedAction();
  return chosen == nullptr ? std::string() : chosen->data().toString().toStdString();
}

void frmMain::ShowDialect(const std::string& dialect) {
  for (QAction* choice : DialectChoice->actions()) {
    choice->setChecked(choice->data().toString().toStdString() == dialect);
  }
  if (DialectChoice->checkedAction() == nullptr) DialectChoice->actions().front()->setChecked(true);
}

void frmMain::BuildPickers() {
  // The places of a 327 by 300 client area, kept as a layout, with the folder's options
  // between the lists and the status line: the window starts with that look, at least that
  // size, and a user may make it larger, the lists growing with it.
  auto* client = new QWidget(this);
  client->setMinimumSize(327, 300 + kOptionsHeight);
  setCentralWidget(client);

  dirPath = new FolderPicker(client);
  dirPath->setObjectName(QStringLiteral("dirPath"));
  drvPath = new DrivePicker(client);
  drvPath->setObjectName(QStringLiteral("drvPath"));
  filASM = new FilePicker(client);
  filASM->setObjectName(QStringLiteral("filASM"));
  fraFolder = new FolderOptions(client);
  fraFolder->setObjectName(QStringLiteral("fraFolder"));
  fraFolder->setFixedHeight(kOptionsHeight - 2);
  lblStatus = new QLabel(client);
  lblStatus->setObjectName(QStringLiteral("lblStatus"));
  lblStatus->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  lblStatus->setFixedHeight(17);
  // A long status text must not widen the window: the whole of it is in the tool tip.
  lblStatus->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  QFont bold = lblStatus->font();
  bold.setBold(true);
  lblStatus->setFont(bold);
  // The columns keep the first look's proportions as the window grows, whatever width the
  // lists would ask for themselves.
  for (QWidget* picker : std::initializer_list<QWidget*>{dirPath, drvPath, filASM}) {
    picker->setSizePolicy(QSizePolicy::Ignored, picker->sizePolicy().verticalPolicy());
  }
  auto* grid = new QGridLayout(client);
  grid->setContentsMargins(4, 8, 2, 3);
  grid->setHorizontalSpacing(7);
  grid->setVerticalSpacing(2);
  grid->addWidget(dirPath, 0, 0);
  grid->addWidget(drvPath, 1, 0);
  grid->addWidget(filASM, 0, 1, 2, 1);
  grid->addWidget(fraFolder, 2, 0, 1, 2);
  grid->addWidget(lblStatus, 3, 0, 1, 2);
  grid->setRowStretch(0, 1);
  grid->setColumnStretch(0, 165);
  grid->setColumnStretch(1, 145);
  grid->setColumnMinimumWidth(0, 165);
  grid->setColumnMinimumWidth(1, 145);

  setTabOrder(drvPath, filASM);
  setTabOrder(filASM, dirPath);
  setTabOrder(dirPath, fraFolder);
  drvPath->setFocus();

  ShowFolder(QDir::currentPath());
  connect(drvPath, &QComboBox::currentIndexChanged, this, &frmMain::DriveChanged);
  connect(dirPath, &FolderPicker::PathChanged, this, &frmMain::FolderChanged);
  connect(filASM, &FilePicker::FileChosen, this, &frmMain::RunFile);
  connect(filASM, &FilePicker::FocusLost, lblStatus, &QLabel::clear);
  connect(fraFolder, &FolderOptions::Edited, this, &frmMain::KeepFolderOptions);
  // An editor saves a file in bursts (write, rename, touch): one run follows the last.
  rerun_.setSingleShot(true);
  rerun_.setInterval(kRerunDelayMs);
  connect(&watcher_, &QFileSystemWatcher::fileChanged, &rerun_, qOverload<>(&QTimer::start));
  connect(&rerun_, &QTimer::timeout, this, &frmMain::RerunChanged);
}

void frmMain::DriveChanged() {
  // A drive opens at its root: only Windows keeps a current folder per drive, and Qt does
  // not report it.
  dirPath->SetPath(drvPath->Drive());
  // After a failure this goes back to the old drive, whose change event opens it again.
  drvPath->SelectDriveOf(filASM->Folder());
}

void frmMain::FolderChanged() {
  filASM->SetFolder(dirPath->Path());
  if (store_open_) fraFolder->Show(services_.settings.ReadFolder(filASM->Folder()));
}

void frmMain::KeepFolderOptions() {
  const QString folder = filASM->Folder();
  const FolderSettings shown = fraFolder->Shown();
  if (store_open_ && shown != services_.settings.ReadFolder(folder)) {
    services_.settings.WriteFolder(folder, shown);
  }
}

void frmMain::UseFolderOptions(const std::string& sPath, Settings& run) const {
  const FolderSettings shown = fraFolder->Shown();
  if (!shown.processor.isEmpty()) run.sProcessor = PathBytes(shown.processor);
  for (const QString& module : shown.modules) {
    // A name without a folder is one of the chosen file's folder.
    run.modules.push_back(QDir::isAbsolutePath(module) ? PathBytes(module)
                                                       : JoinPath(sPath, PathBytes(module)));
  }
}

void frmMain::RunFile(const QListWidgetItem* item) {
  settings_.bAutoUpdate = UpdateMenu->isChecked();
  settings_.bFlowAnalysis = FlowMenu->isChecked();
  settings_.dialect = ChosenDialect();
  const std::string sPath = PathBytes(filASM->Folder());
  const std::string sFName = PathBytes(item->text());
  // A project is read for this run only: its sources and options are never stored.
  Settings run = settings_;
  UseFolderOptions(sPath, run);
  const bool project = IsMplabProjectFolder(files_, sPath);
  project_run_ = run.bFlowAnalysis && project;
  if (project_run_ && !ReadProject(sPath, sFName, run)) return;
  if (project && !project_run_) UseProjectDevice(sPath, run);
  RunContext ctx{run, files_, *this};
  RunResult result = ProcessFile(ctx, services_.clipboard, sPath, sFName);
  // The final status names the file and the failure; the box makes sure it is seen.
  if (result.outcome == RunOutcome::kFailed) ShowFailure(lblStatus->text());
  WatchFiles(result.files, item->text());
  const bool main_missing = result.outcome == RunOutcome::kMainNotFound;
  const std::vector<std::string> candidates = result.entry_candidates;
  hierarchy_->SetRun(std::move(result), JoinPath(sPath, sFName));
  if (main_missing && OfferMainLabel(candidates)) RunFile(item);
}

bool frmMain::OfferMainLabel(const std::vector<std::string>& candidates) {
  if (candidates.empty()) return false;
  QStringList labels;
  for (const std::string& label : candidates) labels << FromLatin1(label);
  QInputDialog dialog(this);
  dialog.setObjectName(QStringLiteral("dlgMainLabel"));
  dialog.setWindowTitle(QGuiApplication::applicationDisplayName());
  dialog.setLabelText(QStringLiteral("No label \"%1\" was found. Labels that look like entry "
                                     "points; run again from:")
                          .arg(FromLatin1(settings_.sMainLabel)));
  dialog.setComboBoxItems(labels);
  dialog.setComboBoxEditable(false);
  if (dialog.exec() != QDialog::Accepted) return false;
  // Source labels are compared lower-cased, as the special labels dialog keeps them.
  settings_.sMainLabel = ToLowerAscii(ToLatin1(dialog.textValue()));
  return true;
}

bool frmMain::ReadProject(const std::string& sPath, const std::string& sFName, Settings& run) {
  try {
    UseProject(files_, ReadMplabProject(files_, sPath), JoinPath(sPath, sFName), run);
    return true;
  } catch (const PlindoError& error) {
    status_.Finish("  " + sFName + ": " + error.what() + kProjectNote);
    ShowFailure(lblStatus->text());
    return false;
  }
}

void frmMain::UseProjectDevice(const std::string& sPath, Settings& run) {
  if (!run.sProcessor.empty()) return;
  try {
    run.sProcessor = ReadMplabProject(files_, sPath).device;
  } catch (const PlindoError&) {
    // The classic analysis never needed the project: one it cannot read leaves the limit
    // to what the source names.
  }
}

void frmMain::ShowFailure(const QString& status) {
  ShowMessage(this, status.trimmed(), QMessageBox::Warning);
}

void frmMain::ShowLabels() {
  frmLabels dialog(settings_, this);
  dialog.exec();
}

void frmMain::ShowIncludeFolders() {
  frmIncludeFolders dialog(settings_, this);
  dialog.exec();
}

void frmMain::ShowAbout() {
  frmAbout dialog(services_.shell, this);
  dialog.exec();
}

void frmMain::SetStatus(const std::string& text) { status_.Progress(text); }

void frmMain::ShowOutcome(const RunResult& result, const std::string& sFName) {
  status_.Finish(FinalStatus(result, sFName) + (project_run_ ? kProjectNote : ""));
}

void frmMain::PaintStatus(const std::string& text) {
  lblStatus->setText(FromLatin1(text));
  // The status line is as wide as the window; its whole text is a hover away.
  lblStatus->setToolTip(FromLatin1(text).trimmed());
  lblStatus->repaint();
}

void frmMain::SetBusy(bool busy) {
  if (busy) {
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  } else {
    QGuiApplication::restoreOverrideCursor();
  }
}

std::string frmMain::CurrentFolder() const { return PathBytes(dirPath->Path()); }

}  // namespace plindo
