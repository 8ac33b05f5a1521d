/*
 * Drives the include-folders dialog through Qt Test. Each test gets a fresh dialog built from a
 * Settings whose include_folders holds the first two of three real temporary folders, which leaves
 * the third free to be added. Tests find the list and buttons by object name and click the
 * buttons. Where a click opens the folder picker, its answer is armed beforehand through
 * OnNextModal. The tests check that edits reach state_.include_folders only when OK is clicked,
 * while Cancel leaves the stored list as it was.
 */
#include "ui/frm_include_folders.h"

#include <QDir>
#include <QFileDialog>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <memory>

#include "tests/ui/ui_test_support.h"
#include "ui/shown_path.h"

namespace plindo {
namespace {

// Turns displayed folder strings into the byte form that Settings stores, one PathBytes call per
// folder and in the same order, so expected lists compare directly with state_.include_folders.
std::vector<std::string> Bytes(const QStringList& folders) {
  std::vector<std::string> bytes;
  for (const QString& folder : folders) bytes.push_back(PathBytes(folder));
  return bytes;
}

}  // namespace

class FrmIncludeFoldersTest : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();

  void opensWithTheFoldersInTheirOrder();
  void theButtonsFollowTheSelection();
  void addAppendsTheChosenFolder();
  void anAbandonedChoiceAddsNothing();
  void upDownAndRemoveRearrangeAndOkKeepsTheList();
  void cancelLeavesTheFoldersAlone();

 private:
  QStringList Shown() const;
  void Click(const char* name);
  bool Enabled(const char* name) const;

  // Created once with the test object and kept across tests. init only recreates the subfolders a,
  // b and c inside it, which is harmless when they already exist.
  QTemporaryDir temp_;
  // The three folders in native separators, rebuilt by init. The dialog starts with the first two,
  // and the picker can add the third.
  QStringList folders_;
  // The dialog writes its result back into this object, since the tests read it after OK. It is
  // reset in init and must outlive dialog_.
  Settings state_;
  std::unique_ptr<frmIncludeFolders> dialog_;
};

void FrmIncludeFoldersTest::init() {
  folders_.clear();
  for (const char* name : {"a", "b", "c"}) {
    // Uses native separators because the list is compared item by item with these strings in
    // Shown().
    const QString folder = QDir::toNativeSeparators(temp_.filePath(QString::fromLatin1(name)));
    QDir().mkpath(folder);
    folders_ << folder;
  }
  state_ = Settings();
  state_.include_folders = Bytes(folders_.mid(0, 2));
  dialog_ = std::make_unique<frmIncludeFolders>(state_);
  dialog_->show();
  // Waits for activation so that the clicks and row changes that follow reach a shown, focused
  // window.
  QVERIFY(QTest::qWaitForWindowActive(dialog_.get()));
}

// Destroys the dialog before the next init replaces state_ and builds a new one.
void FrmIncludeFoldersTest::cleanup() { dialog_.reset(); }

// Reads the list's rows top to bottom as displayed text, which is the order the dialog will save.
QStringList FrmIncludeFoldersTest::Shown() const {
  auto* list = dialog_->findChild<QListWidget*>(QStringLiteral("lstFolders"));
  QStringList shown;
  for (int row = 0; row < list->count(); ++row) shown << list->item(row)->text();
  return shown;
}

void FrmIncludeFoldersTest::Click(const char* name) {
  QTest::mouseClick(dialog_->findChild<QPushButton*>(QString::fromLatin1(name)), Qt::LeftButton);
}

bool FrmIncludeFoldersTest::Enabled(const char* name) const {
  return dialog_->findChild<QPushButton*>(QString::fromLatin1(name))->isEnabled();
}

void FrmIncludeFoldersTest::opensWithTheFoldersInTheirOrder() {
  QCOMPARE(dialog_->windowTitle(), QStringLiteral("Include Folders"));
  QCOMPARE(Shown(), folders_.mid(0, 2));
  for (const char* name : {"cmdAdd", "cmdRemove", "cmdUp", "cmdDown", "cmdOK", "cmdCancel"}) {
    QVERIFY2(dialog_->findChild<QPushButton*>(QString::fromLatin1(name)) != nullptr, name);
  }
}

// Row 0 is current on opening, so Up is off and Down is on; on the last row the two swap.
void FrmIncludeFoldersTest::theButtonsFollowTheSelection() {
  auto* list = dialog_->findChild<QListWidget*>(QStringLiteral("lstFolders"));
  QCOMPARE(list->currentRow(), 0);
  QVERIFY(Enabled("cmdRemove"));
  QVERIFY(!Enabled("cmdUp"));
  QVERIFY(Enabled("cmdDown"));
  list->setCurrentRow(1);
  QVERIFY(Enabled("cmdUp"));
  QVERIFY(!Enabled("cmdDown"));
  // After row 1 is removed, the remaining row becomes current, so the second click empties the
  // list. With nothing selected, all three buttons turn off.
  Click("cmdRemove");
  Click("cmdRemove");
  QCOMPARE(Shown(), QStringList());
  QVERIFY(!Enabled("cmdRemove"));
  QVERIFY(!Enabled("cmdUp"));
  QVERIFY(!Enabled("cmdDown"));
}

void FrmIncludeFoldersTest::addAppendsTheChosenFolder() {
  const QString chosen = folders_[2];
  // The handler runs on the next modal window and ignores anything that is not a file dialog. It
  // points the picker at the third folder and accepts, so the folder added is the picker's
  // directory, appended at the end.
  OnNextModal([&chosen](QWidget* modal) {
    auto* picker = qobject_cast<QFileDialog*>(modal);
    if (picker == nullptr) return;
    picker->setDirectory(chosen);
    QMetaObject::invokeMethod(picker, "accept");
  });
  Click("cmdAdd");
  QCOMPARE(Shown(), folders_);
  Click("cmdOK");
  // OK stores all three folders in list order.
  QCOMPARE(state_.include_folders, Bytes(folders_));
}

void FrmIncludeFoldersTest::anAbandonedChoiceAddsNothing() {
  // Closing the picker without accepting it must leave the two starting folders unchanged.
  OnNextModal([](QWidget* modal) {
    if (qobject_cast<QFileDialog*>(modal) != nullptr) modal->close();
  });
  Click("cmdAdd");
  QCOMPARE(Shown(), folders_.mid(0, 2));
}

// Trace from [a, b]: Down on row 0 gives [b, a], Up on the moved row gives [a, b] again, and
// Remove takes the current row a, leaving [b]. state_ still holds [a, b] until OK writes [b].
void FrmIncludeFoldersTest::upDownAndRemoveRearrangeAndOkKeepsTheList() {
  Click("cmdDown");
  QCOMPARE(Shown(), (QStringList{folders_[1], folders_[0]}));
  Click("cmdUp");
  QCOMPARE(Shown(), (QStringList{folders_[0], folders_[1]}));
  Click("cmdRemove");
  QCOMPARE(Shown(), QStringList{folders_[1]});
  QCOMPARE(state_.include_folders, Bytes(folders_.mid(0, 2)));
  Click("cmdOK");
  QCOMPARE(dialog_->result(), int(QDialog::Accepted));
  QCOMPARE(state_.include_folders, Bytes(QStringList{folders_[1]}));
}

void FrmIncludeFoldersTest::cancelLeavesTheFoldersAlone() {
  // Removes a folder in the dialog, then cancels: the result is Rejected and the two stored
  // folders stay.
  Click("cmdRemove");
  Click("cmdCancel");
  QCOMPARE(dialog_->result(), int(QDialog::Rejected));
  QCOMPARE(state_.include_folders, Bytes(folders_.mid(0, 2)));
}

}  // namespace plindo

QTEST_MAIN(plindo::FrmIncludeFoldersTest)
#include "frm_include_folders_test.moc"
