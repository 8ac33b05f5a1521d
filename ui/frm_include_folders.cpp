/*
 * Edits an ordered list of include folders in a dialog, with the list widget holding the working
 * copy until OK. Add, Remove, Up and Down change only the rows, and UpdateButtons keeps the
 * buttons' enabled state in step with the current row. Confirm is the only place the settings
 * change: it replaces the stored list with the rows' text, converted by PathBytes, in their shown
 * order. Cancel discards every edit.
 */
#include "ui/frm_include_folders.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "ui/center_on_screen.h"
#include "ui/form_font.h"
#include "ui/shown_path.h"

namespace plindo {

frmIncludeFolders::frmIncludeFolders(Settings& settings, QWidget* parent)
    : QDialog(parent), settings_(settings) {
  setObjectName(QStringLiteral("frmIncludeFolders"));
  setWindowTitle(QStringLiteral("Include Folders"));
  UseFormFont(this);
  lstFolders = new QListWidget(this);
  lstFolders->setObjectName(QStringLiteral("lstFolders"));
  lstFolders->setMinimumSize(320, 160);
  for (const std::string& folder : settings_.include_folders) {
    lstFolders->addItem(PathText(folder));
  }
  cmdAdd = AddButton("cmdAdd", "&Add...");
  cmdRemove = AddButton("cmdRemove", "&Remove");
  cmdUp = AddButton("cmdUp", "&Up");
  cmdDown = AddButton("cmdDown", "&Down");
  cmdOK = AddButton("cmdOK", "&OK");
  cmdCancel = AddButton("cmdCancel", "&Cancel");

  auto* side = new QVBoxLayout;
  for (QPushButton* button : {cmdAdd, cmdRemove, cmdUp, cmdDown}) side->addWidget(button);
  side->addStretch();
  auto* top = new QHBoxLayout;
  top->addWidget(lstFolders);
  top->addLayout(side);
  auto* bottom = new QHBoxLayout;
  bottom->addStretch();
  bottom->addWidget(cmdOK);
  bottom->addWidget(cmdCancel);
  auto* whole = new QVBoxLayout(this);
  whole->addLayout(top);
  whole->addLayout(bottom);

  connect(cmdAdd, &QPushButton::clicked, this, &frmIncludeFolders::AddFolder);
  connect(cmdRemove, &QPushButton::clicked, this, &frmIncludeFolders::RemoveFolder);
  connect(cmdUp, &QPushButton::clicked, this, [this] { MoveFolder(-1); });
  connect(cmdDown, &QPushButton::clicked, this, [this] { MoveFolder(1); });
  connect(cmdOK, &QPushButton::clicked, this, &frmIncludeFolders::Confirm);
  connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(lstFolders, &QListWidget::currentRowChanged, this, &frmIncludeFolders::UpdateButtons);
  // Selecting the first row at once enables Remove and Down; with no folders, row -1 leaves
  // Remove, Up and Down disabled.
  lstFolders->setCurrentRow(lstFolders->count() > 0 ? 0 : -1);
  UpdateButtons();
  CenterOnScreen(this);
}

QPushButton* frmIncludeFolders::AddButton(const char* name, const char* text) {
  auto* button = new QPushButton(QString::fromLatin1(text), this);
  button->setObjectName(QString::fromLatin1(name));
  // Enter presses only the button that has the focus, as in the other dialogs.
  button->setAutoDefault(false);
  return button;
}

void frmIncludeFolders::AddFolder() {
  // The folder chooser starts at the selected folder, with its native separators turned back to
  // '/', else at the process's current folder.
  const QString start = lstFolders->currentItem() != nullptr
                            ? QDir::fromNativeSeparators(lstFolders->currentItem()->text())
                            : QDir::currentPath();
  const QString folder =
      QFileDialog::getExistingDirectory(this, QStringLiteral("Add Include Folder"), start);
  // An empty result means the chooser was cancelled, and the list is unchanged; a folder already
  // listed is not checked for and can be added twice.
  if (folder.isEmpty()) return;
  lstFolders->addItem(QDir::toNativeSeparators(folder));
  lstFolders->setCurrentRow(lstFolders->count() - 1);
}

void frmIncludeFolders::RemoveFolder() {
  const int row = lstFolders->currentRow();
  if (row < 0) return;
  delete lstFolders->takeItem(row);
  // Removing row 2 of three leaves two rows and selects row 1; removing the only row selects -1.
  // UpdateButtons is called here because removing row 0 of three keeps the current row at 0, which
  // may not emit currentRowChanged.
  lstFolders->setCurrentRow(std::min(row, lstFolders->count() - 1));
  UpdateButtons();
}

void frmIncludeFolders::MoveFolder(int step) {
  const int row = lstFolders->currentRow();
  const int to = row + step;
  // Up on row 0 gives -1, and Down on the last row gives count; both leave the list as it is.
  if (row < 0 || to < 0 || to >= lstFolders->count()) return;
  // Taking the row out first shifts the later rows up by one, so inserting at `to` lands it one
  // place away in either direction.
  lstFolders->insertItem(to, lstFolders->takeItem(row));
  lstFolders->setCurrentRow(to);
}

void frmIncludeFolders::UpdateButtons() {
  const int row = lstFolders->currentRow();
  cmdRemove->setEnabled(row >= 0);
  cmdUp->setEnabled(row > 0);
  cmdDown->setEnabled(row >= 0 && row + 1 < lstFolders->count());
}

void frmIncludeFolders::Confirm() {
  // The stored order is the rows' order, the order in which the folders are tried.
  settings_.include_folders.clear();
  for (int row = 0; row < lstFolders->count(); ++row) {
    settings_.include_folders.push_back(PathBytes(lstFolders->item(row)->text()));
  }
  accept();
}

}  // namespace plindo
