/*
 * Runs the main window end to end on a TestDesktop, which supplies the settings store file, the
 * single-instance server name, the clipboard, the shell and a scratch folder. Each test gets a
 * fresh desktop in init and opens the window through OpenWindow, which calls Load and shows the
 * window only when Load returns true. Project and MplabProject write assembly sources into the
 * scratch folder. Runs start by double-clicking or keying a file in the filASM picker, after which
 * the tests read the system clipboard, the status label and the store. Settings come from the
 * [Config] group at start-up and are saved when the window closes, so store checks come after
 * close().
 */
#include "ui/frm_main.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QSettings>
#include <QStorageInfo>
#include <QTest>
#include <memory>

#include "engine/common/run_context.h"
#include "engine/run/process_file.h"
#include "platform/mplab_path.h"
#include "tests/support/fake_host.h"
#include "tests/ui/ui_test_support.h"
#include "ui/center_on_screen.h"
#include "ui/latin1.h"

namespace plindo {
namespace {

const QString kTitle = QStringLiteral("Vemra Program Hierarchy v2.1");
const QStringList kDefaultLabels = {"mainline", "intservice", "lopriisr", "hipriisr"};
// mainline calls init and loops; a run on it gives kHierarchy.
const QByteArray kProgram = "mainline\tcall\tinit\n\tbra\tmainline\ninit\treturn\n";
// The same program under a marker block, which the run rewrites in place when AutoUpdate is ticked
// instead of using the clipboard.
const QByteArray kMarkedProgram = "; Program Hierarchy\n;;;;\n" + kProgram;
const QString kHierarchy = QStringLiteral("; mainline\n;   init\n");
// init is defined only in lib.inc, so the extra setup line in the hierarchy shows whether the
// include was found.
const QByteArray kIncludingProgram = "mainline\tcall\tinit\n\tbra\tmainline\n\tinclude\tlib.inc\n";
const QByteArray kLibrary = "init\tcall\tsetup\n\treturn\nsetup\treturn\n";
// The stack line's ending when no processor is set for the folder.
const QString kNoProcessor = QStringLiteral("(no processor named, PIC18 assumed)\n");

/// A mainline that calls the first of `count` routines: a run with a status text for each.
QByteArray ManyRoutines(int count) {
  // Only sub0 is called, yet the other routines still add status texts: 20000 routines give more
  // than 20000, as the rate test requires.
  QByteArray source = "mainline\tcall\tsub0\n\tbra\tmainline\n";
  for (int i = 0; i < count; ++i) source += "sub" + QByteArray::number(i) + "\treturn\n";
  return source;
}

/// Every progress text a run on folder/main.asm sends, in order.
QStringList ProgressTexts(const QString& folder) {
  // Runs the engine directly with default Settings and a FakeHost that records every status. This
  // gives the full list that the window's painted texts are checked against. The folder is passed
  // in native separators, the same way the window passes it.
  Settings settings;
  RealFileSystem files;
  FakeHost host;
  RunContext ctx{settings, files, host};
  MemoryClipboard clipboard;
  ProcessFile(ctx, clipboard, QDir::toNativeSeparators(folder).toStdString(), "main.asm");
  QStringList texts;
  for (const std::string& text : host.statuses) texts << FromLatin1(text);
  return texts;
}

/// Whether `part` holds some of the texts of `whole`, in the same order.
bool InOrderWithin(const QStringList& part, const QStringList& whole) {
  // Each search starts just past the previous match. For example, part {x, z} in whole {x, y, z}
  // finds x at 0, then z from 1 at 2, and succeeds, while {z, x} fails because no x follows index
  // 2. An empty part is true.
  qsizetype next = 0;
  for (const QString& text : part) {
    next = whole.indexOf(text, next);
    if (next < 0) return false;
    ++next;
  }
  return true;
}

// The four labels as the engine holds them, in the order Main, Int, IntLow, IntHigh used by the
// store rows.
QStringList Labels(const Settings& state) {
  return {QString::fromStdString(state.sMainLabel), QString::fromStdString(state.sIntLabel),
          QString::fromStdString(state.sIntLowLabel), QString::fromStdString(state.sIntHighLabel)};
}

}  // namespace

class FrmMainTest : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();

  void startUpReadsTheStore_data();
  void startUpReadsTheStore();
  void startUpRestoresTheStoredFolder();
  void aStoredFolderThatIsGoneLeavesThePickersAlone();
  void aSecondInstanceRaisesTheFirstAndLeavesTheStoreAlone();
  void theWindowGrowsWithItsMenusAndTabOrder();
  void theWindowStartsOnTheScreensFreeArea_data();
  void theWindowStartsOnTheScreensFreeArea();
  void theMenusOpenTheDialogsAndToggleAutoUpdate();
  void theFilePickerShowsAsmFilesInAnyCase();
  void theDrivePickerListsTheRootFirstAndOpensADrive();
  void aDoubleClickCopiesTheHierarchyAndShowsProgress();
  void everyMenuItemHasAnAccessLetterOfItsOwn();
  void aKeyOnAFileStartsARun_data();
  void aKeyOnAFileStartsARun();
  void aLongRunRepaintsTheStatusLineAtABoundedRate();
  void ctrlABetweenTwoRunsChangesWhereTheResultGoes();
  void flowAnalysisTickedAddsTheStackLine();
  void theStartUpOptionTicksFlowAnalysis();
  void theDialectChoiceIsStored();
  void aChangedFileRunsAgain_data();
  void aChangedFileRunsAgain();
  void aMissingMainLabelOffersTheEntryPoints_data();
  void aMissingMainLabelOffersTheEntryPoints();
  void theFolderOptionsAreKeptPerFolderAndRead_data();
  void theFolderOptionsAreKeptPerFolderAndRead();
  void anIncludeIsFoundThroughTheStoredFolders_data();
  void anIncludeIsFoundThroughTheStoredFolders();
  void aProjectFolderIsReadWithFlowAnalysis_data();
  void aProjectFolderIsReadWithFlowAnalysis();
  void aMalformedProjectIsToldAndNothingIsCopied();
  void aFailedRunIsToldAndLeavesTheWindowUsable_data();
  void aFailedRunIsToldAndLeavesTheWindowUsable();
  void closingTheWindowSavesEveryKey_data();
  void closingTheWindowSavesEveryKey();

 private:
  /// A window on the test desktop, loaded and shown, with the keyboard.
  frmMain& OpenWindow(const QString& folder = QString());
  /// A folder holding main.asm with `source`.
  QString Project(const QByteArray& source);
  /// Project() with an MPLAB X project file.
  QString MplabProject(const QByteArray& source, const QByteArray& project_file);
  void DoubleClickFile(const QString& name);
  /// Gives the window the keyboard back after a modal window, as a window manager would.
  void ActivateAgain();
  template <typename T>
  T* Child(const char* name) {
    return window_->findChild<T*>(QString::fromLatin1(name));
  }

  // Recreated in init, so each test has its own store file, instance name and scratch folder.
  std::unique_ptr<TestDesktop> desktop_;
  // Reset before desktop_ in cleanup, because the window is built from the desktop's services.
  std::unique_ptr<frmMain> window_;
};

void FrmMainTest::init() { desktop_ = std::make_unique<TestDesktop>(); }

void FrmMainTest::cleanup() {
  window_.reset();
  desktop_.reset();
}

// When Load returns false the window is returned unshown, as a second instance is. A window that
// fails to activate only warns, leaving the outcome to the test's own checks.
frmMain& FrmMainTest::OpenWindow(const QString& folder) {
  window_ = std::make_unique<frmMain>(desktop_->Services());
  if (window_->Load(folder)) {
    window_->show();
    window_->activateWindow();
    if (!QTest::qWaitForWindowActive(window_.get())) qWarning("the window did not get active");
  }
  return *window_;
}

QString FrmMainTest::Project(const QByteArray& source) {
  const QString folder = desktop_->folder.filePath(QStringLiteral("project"));
  QDir().mkpath(folder);
  WriteFile(folder, QStringLiteral("main.asm"), source);
  return folder;
}

// Adds nbproject/configurations.xml beside main.asm, the layout a run reads as a project folder.
QString FrmMainTest::MplabProject(const QByteArray& source, const QByteArray& project_file) {
  const QString folder = Project(source);
  QDir(folder).mkdir(QStringLiteral("nbproject"));
  WriteFile(folder, QStringLiteral("nbproject/configurations.xml"), project_file);
  return folder;
}

void FrmMainTest::DoubleClickFile(const QString& name) {
  DoubleClickItem(Child<QListWidget>("filASM"), name);
}

// Without this, keys sent after a modal window closes may not reach the main window.
void FrmMainTest::ActivateAgain() {
  window_->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(window_.get()));
}

// Row cases: an empty store gives the defaults; AutoUpdate=False unticks the menu item; an empty
// Main is kept empty rather than replaced; and a stored capital is kept as read, because only the
// labels dialog lower-cases.
void FrmMainTest::startUpReadsTheStore_data() {
  QTest::addColumn<QByteArray>("store");
  QTest::addColumn<bool>("checked");
  QTest::addColumn<QStringList>("labels");
  QTest::newRow("empty store") << QByteArray() << true << kDefaultLabels;
  QTest::newRow("AutoUpdate False")
      << QByteArray("[Config]\nAutoUpdate=False\n") << false << kDefaultLabels;
  QTest::newRow("Main empty") << QByteArray("[Config]\nMain=\n") << true
                              << QStringList{"", "intservice", "lopriisr", "hipriisr"};
  QTest::newRow("Int with a capital")
      << QByteArray("[Config]\nInt=Intservice\n") << true
      << QStringList{"mainline", "Intservice", "lopriisr", "hipriisr"};
  QTest::newRow("all four stored")
      << QByteArray("[Config]\nMain=start\nInt=isr\nIntLow=low\nIntHigh=high\n") << true
      << QStringList{"start", "isr", "low", "high"};
}

void FrmMainTest::startUpReadsTheStore() {
  QFETCH(QByteArray, store);
  QFETCH(bool, checked);
  QFETCH(QStringList, labels);
  if (!store.isEmpty()) desktop_->WriteStore(store);

  frmMain& window = OpenWindow();

  QCOMPARE(window.windowTitle(), kTitle);
  QCOMPARE(Child<QAction>("UpdateMenu")->isChecked(), checked);
  QCOMPARE(Labels(window.RunSettings()), labels);
  // No stored path: the pickers stay on the folder the program started in.
  QCOMPARE(Child<FolderPicker>("dirPath")->Path(), QDir::currentPath());
  QCOMPARE(Child<FilePicker>("filASM")->Folder(), QDir::currentPath());
  // The tool path comes from GetMplabPath here and after a restored folder; when the stored folder
  // is gone, it stays empty.
  QCOMPARE(window.RunSettings().sMplabPath, GetMplabPath());
}

void FrmMainTest::startUpRestoresTheStoredFolder() {
  const QString folder = Project(kProgram);
  desktop_->WriteStore("[Config]\nPath=" + QDir::toNativeSeparators(folder).toUtf8() + "\n");

  frmMain& window = OpenWindow();

  QCOMPARE(Child<FolderPicker>("dirPath")->Path(), folder);
  QCOMPARE(Child<FilePicker>("filASM")->Folder(), folder);
  // The drive picker shows the root of the volume that holds the restored folder.
  QCOMPARE(Child<DrivePicker>("drvPath")->Drive(), QStorageInfo(folder).rootPath());
  QCOMPARE(window.CurrentFolder(), QDir::toNativeSeparators(folder).toStdString());
  QCOMPARE(window.RunSettings().sMplabPath, GetMplabPath());
}

void FrmMainTest::aStoredFolderThatIsGoneLeavesThePickersAlone() {
  const QString gone = desktop_->folder.filePath(QStringLiteral("gone"));
  desktop_->WriteStore("[Config]\nPath=" + QDir::toNativeSeparators(gone).toUtf8() + "\n");

  frmMain& window = OpenWindow();

  // A stored path that does not exist is ignored, and the pickers stay on the current folder.
  QCOMPARE(Child<FolderPicker>("dirPath")->Path(), QDir::currentPath());
  QCOMPARE(Child<FilePicker>("filASM")->Folder(), QDir::currentPath());
  QCOMPARE(window.RunSettings().sMplabPath, std::string());
}

// The first window holds the instance name, and another window takes the focus from it. A second
// SingleInstance on the same server name makes Load return false and bring the first window
// forward instead.
void FrmMainTest::aSecondInstanceRaisesTheFirstAndLeavesTheStoreAlone() {
  desktop_->WriteStore("[Config]\nAutoUpdate=False\n");
  frmMain& first = OpenWindow();
  QWidget other;
  other.show();
  other.activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&other));
  const QByteArray store_before = desktop_->StoreBytes();

  SingleInstance second_instance(desktop_->server_name);
  // The second window shares the desktop's settings, clipboard and shell, but has an instance of
  // its own.
  frmMain second({desktop_->settings, second_instance, desktop_->clipboard, desktop_->shell});
  QVERIFY(!second.Load());

  // QTRY because the first window is raised through the event loop, not during Load.
  QTRY_VERIFY(first.isActiveWindow());
  QVERIFY(!second.isVisible());
  QCOMPARE(second.windowTitle(), QStringLiteral("Vemra Program Hierarchy"));
  // The design's check mark is still there: the store, which says False, was never read.
  QVERIFY(second.findChild<QAction*>(QStringLiteral("UpdateMenu"))->isChecked());
  // The store's bytes are unchanged: the second window neither reads nor saves it.
  QCOMPARE(desktop_->StoreBytes(), store_before);
}

void FrmMainTest::theWindowGrowsWithItsMenusAndTabOrder() {
  frmMain& window = OpenWindow();

  // At least the 327 by 300 box it was; larger, the lists and the status line grow with it.
  // The folder options' row comes between the lists and the status line.
  QCOMPARE(window.centralWidget()->minimumSize(), QSize(327, 324));
  QVERIFY(window.centralWidget()->width() >= 327 && window.centralWidget()->height() >= 324);
  QVERIFY(window.minimumSize() != window.maximumSize());
  QVERIFY(!(window.windowFlags() & Qt::WindowMinimizeButtonHint));
  QVERIFY(!(window.windowFlags() & Qt::WindowMaximizeButtonHint));
  auto* files = Child<QWidget>("filASM");
  auto* folders = Child<QWidget>("dirPath");
  auto* status_line = Child<QLabel>("lblStatus");
  window.resize(1000, 650);
  QTRY_COMPARE(window.centralWidget()->width(), 1000);
  QVERIFY(files->width() > 300 && files->height() > 450);
  QVERIFY(folders->width() > 300 && folders->height() > 400);
  // The columns keep the first look's 165 to 145.
  QVERIFY(qAbs(folders->width() * 145 - files->width() * 165) < 165 * 8);
  QVERIFY(status_line->width() > 950);
  // A long status text leaves the width alone.
  status_line->setText(QString(400, QLatin1Char('x')));
  window.resize(400, 350);
  QTRY_COMPARE(window.centralWidget()->width(), 400);
  QCOMPARE(status_line->geometry().right() < window.centralWidget()->width(), true);
  status_line->clear();

  auto* config = Child<QMenu>("ConfigMenu");
  QCOMPARE(config->title(), QStringLiteral("&Config"));
  const QList<QAction*> items = config->actions();
  // Five items plus the separator.
  QCOMPARE(items.size(), 6);
  QCOMPARE(items[0]->text(), QStringLiteral("Special &Labels"));
  QCOMPARE(items[0]->shortcut(), QKeySequence(QStringLiteral("Ctrl+L")));
  QCOMPARE(items[1]->text(), QStringLiteral("&Include Folders..."));
  QVERIFY(items[2]->isSeparator());
  QCOMPARE(items[3]->text(), QStringLiteral("&AutoUpdate ASM"));
  QCOMPARE(items[3]->shortcut(), QKeySequence(QStringLiteral("Ctrl+A")));
  QVERIFY(items[3]->isCheckable());
  QCOMPARE(items[4]->text(), QStringLiteral("&Flow Analysis"));
  QVERIFY(items[4]->isCheckable());
  QCOMPARE(items[5]->text(), QStringLiteral("&Dialect"));
  QVERIFY(items[5]->menu() != nullptr);
  QCOMPARE(items[5]->menu()->actions().size(), 3);
  // With no Dialect stored, the first dialect is ticked.
  QVERIFY(items[5]->menu()->actions().front()->isChecked());
  auto* about = Child<QAction>("AboutMenu");
  QCOMPARE(about->text(), QStringLiteral("&About"));
  // About is an action placed straight on the menu bar, with no submenu.
  QCOMPARE(about->menu(), nullptr);

  auto* status = Child<QLabel>("lblStatus");
  QVERIFY(status->text().isEmpty());
  QVERIFY(status->font().bold());
  QCOMPARE(status->focusPolicy(), Qt::NoFocus);
  // The focus starts on the drive picker and Tab goes drive, files, folders.
  QCOMPARE(QApplication::focusWidget(), Child<QWidget>("drvPath"));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  QCOMPARE(QApplication::focusWidget(), Child<QWidget>("filASM"));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  QCOMPARE(QApplication::focusWidget(), Child<QWidget>("dirPath"));
}

void FrmMainTest::theWindowStartsOnTheScreensFreeArea_data() {
  QTest::addColumn<QRect>("room");
  QTest::addColumn<QSize>("size");
  QTest::addColumn<QPoint>("place");
  // The first look is 327 by 318 with its menu bar.
  QTest::newRow("small screen: first look, centred")
      << QRect(0, 0, 640, 480) << QSize(327, 318) << QPoint(156, 81);
  // (1600 - 480) / 2 = 560 and (1000 - 450) / 2 = 275.
  QTest::newRow("large screen: a share of it")
      << QRect(0, 0, 1600, 1000) << QSize(480, 450) << QPoint(560, 275);
  // 64 + (1216 - 364) / 2 = 490 and 30 + (994 - 447) / 2 = 303 after truncation, so the offset of
  // the free area is added.
  QTest::newRow("free area beside a panel")
      << QRect(64, 30, 1216, 994) << QSize(364, 447) << QPoint(490, 303);
  // The start size is cut to the free area, and the window sits at its top-left corner.
  QTest::newRow("screen smaller than the first look")
      << QRect(10, 20, 300, 200) << QSize(300, 200) << QPoint(10, 20);
}

void FrmMainTest::theWindowStartsOnTheScreensFreeArea() {
  QFETCH(QRect, room);
  QFETCH(QSize, size);
  QFETCH(QPoint, place);
  // StartSize takes the first look's size and the free area's size; CentredPlace places that frame
  // inside the area.
  const QSize start = StartSize(QSize(327, 318), room.size());
  QCOMPARE(start, size);
  QCOMPARE(CentredPlace(QRect(QPoint(), start), room), place);
  // A frame larger than the free area keeps its title bar on it.
  QCOMPARE(CentredPlace(QRect(0, 0, 2000, 2000), room), room.topLeft());
}

void FrmMainTest::theMenusOpenTheDialogsAndToggleAutoUpdate() {
  frmMain& window = OpenWindow();
  QString opened;
  // Records which dialog opened by its object name, then closes it so the test can continue.
  auto close_modal = [&opened](QWidget* modal) {
    opened = modal->objectName();
    modal->close();
  };

  OnNextModal(close_modal);
  QTest::keyClick(&window, Qt::Key_L, Qt::ControlModifier);
  QCOMPARE(opened, QStringLiteral("frmLabels"));

  OnNextModal(close_modal);
  Child<QAction>("FoldersMenu")->trigger();
  QCOMPARE(opened, QStringLiteral("frmIncludeFolders"));

  OnNextModal(close_modal);
  Child<QAction>("AboutMenu")->trigger();
  QCOMPARE(opened, QStringLiteral("frmAbout"));

  // Regains activation after the three modal windows, so that Ctrl+A reaches the window. Ctrl+A
  // toggles AutoUpdate off, then back on.
  ActivateAgain();
  QTest::keyClick(&window, Qt::Key_A, Qt::ControlModifier);
  QVERIFY(!Child<QAction>("UpdateMenu")->isChecked());
  QTest::keyClick(&window, Qt::Key_A, Qt::ControlModifier);
  QVERIFY(Child<QAction>("UpdateMenu")->isChecked());
}

void FrmMainTest::theFilePickerShowsAsmFilesInAnyCase() {
  const QString folder = Project(kProgram);
  for (const char* name : {"B.ASM", "c.Asm", "notes.txt", "main.asmx"}) {
    WriteFile(folder, QString::fromLatin1(name), "");
  }
  QDir(folder).mkdir(QStringLiteral("sub.asm"));

  OpenWindow(folder);

  QStringList shown;
  auto* files = Child<QListWidget>("filASM");
  for (int row = 0; row < files->count(); ++row) shown << files->item(row)->text();
  // Only files whose suffix is asm in any case are listed. The directory sub.asm, notes.txt and
  // main.asmx are left out.
  QCOMPARE(shown, (QStringList{"B.ASM", "c.Asm", "main.asm"}));
}

void FrmMainTest::theDrivePickerListsTheRootFirstAndOpensADrive() {
  const QString folder = Project(kProgram);
  OpenWindow(folder);
  auto* drives = Child<DrivePicker>("drvPath");
  // Item data holds each drive's root path, with the file system root first.
  QCOMPARE(drives->itemData(0).toString(), QDir::rootPath());

  const QString current = drives->Drive();
  int other = 0;
  while (other < drives->count() && drives->itemData(other).toString() == current) ++other;
  if (other == drives->count()) QSKIP("This machine has a single drive.");
  const QString root = drives->itemData(other).toString();
  drives->setCurrentIndex(other);

  // Picking a drive moves both pickers to its root, which they report through QDir::cleanPath.
  QCOMPARE(Child<FolderPicker>("dirPath")->Path(), QDir::cleanPath(root));
  QCOMPARE(Child<FilePicker>("filASM")->Folder(), QDir::cleanPath(root));
  QCOMPARE(drives->Drive(), root);
}

void FrmMainTest::aDoubleClickCopiesTheHierarchyAndShowsProgress() {
  OpenWindow(Project(kProgram));
  auto* status = Child<QLabel>("lblStatus");
  // Cleared so that the comparison below can only pass on the run's own text.
  QGuiApplication::clipboard()->clear();
  // Collects the status label's text at each paint, along with whether the busy state was on at
  // that moment.
  PaintRecorder painted(status);

  DoubleClickFile(QStringLiteral("main.asm"));

  QCOMPARE(QGuiApplication::clipboard()->text(), kHierarchy);
  const QString done = QStringLiteral("  main.asm: Program Hierarchy Copied to Clipboard!");
  // At least the processing text, some progress and the final result.
  QVERIFY2(painted.texts.size() >= 3, qPrintable(painted.texts.join('|')));
  QCOMPARE(painted.texts.first(), QStringLiteral("  main.asm: Processing..."));
  QCOMPARE(painted.texts.last(), done);
  for (const QString& text : painted.texts) QVERIFY(text.startsWith("  main.asm: "));
  // Every paint happens during the run with the busy cursor on, and the cursor is restored once it
  // ends.
  for (bool busy : painted.busy) QVERIFY(busy);
  QVERIFY(!QGuiApplication::overrideCursor());

  // The result stays until the file picker loses the focus.
  QApplication::processEvents();
  QCOMPARE(QApplication::focusWidget(), Child<QWidget>("filASM"));
  QCOMPARE(status->text(), done);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  QCOMPARE(status->text(), QString());
}

void FrmMainTest::everyMenuItemHasAnAccessLetterOfItsOwn() {
  frmMain& window = OpenWindow();
  // Gives the character after the first "&", lower-cased, or a null QChar when there is none or
  // "&" ends the text. For example, "Special &Labels" gives l.
  const auto letter = [](const QString& text) {
    const qsizetype at = text.indexOf(QLatin1Char('&'));
    return at < 0 || at + 1 >= text.size() ? QChar() : text.at(at + 1).toLower();
  };
  QList<QList<QAction*>> menus;
  menus << window.menuBar()->actions();
  for (QAction* item : window.menuBar()->actions()) {
    if (item->menu() != nullptr) menus << item->menu()->actions();
  }
  // The menu bar's own items form one group and each submenu another; duplicates count only within
  // a group.
  for (const QList<QAction*>& menu : menus) {
    QList<QChar> seen;
    for (const QAction* item : menu) {
      if (item->isSeparator()) continue;
      const QChar access = letter(item->text());
      QVERIFY2(!access.isNull(), qPrintable(item->text()));
      QVERIFY2(!seen.contains(access), qPrintable(item->text()));
      seen << access;
    }
  }
}

void FrmMainTest::aKeyOnAFileStartsARun_data() {
  QTest::addColumn<int>("key");
  QTest::addColumn<int>("modifiers");
  // Return, keypad Enter and Space on the current file each start a run, the same as a
  // double-click.
  QTest::newRow("Return") << int(Qt::Key_Return) << int(Qt::NoModifier);
  QTest::newRow("Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier);
  QTest::newRow("Space") << int(Qt::Key_Space) << int(Qt::NoModifier);
}

void FrmMainTest::aKeyOnAFileStartsARun() {
  QFETCH(int, key);
  QFETCH(int, modifiers);
  OpenWindow(Project(kProgram));
  QGuiApplication::clipboard()->clear();
  auto* files = Child<QListWidget>("filASM");

  // The tab order leads from the drive picker to the files, which show where the focus is.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  QCOMPARE(QApplication::focusWidget(), files);
  QVERIFY(files->currentItem() != nullptr);
  QCOMPARE(files->currentItem()->text(), QStringLiteral("main.asm"));
  QTest::keyClick(files, Qt::Key(key), Qt::KeyboardModifiers(modifiers));

  QCOMPARE(QGuiApplication::clipboard()->text(), kHierarchy);
  QCOMPARE(Child<QLabel>("lblStatus")->text(),
           QStringLiteral("  main.asm: Program Hierarchy Copied to Clipboard!"));
}

void FrmMainTest::aLongRunRepaintsTheStatusLineAtABoundedRate() {
  const QString folder = Project(ManyRoutines(20000));
  // The engine's full progress list for the same folder, used as the reference for what may be
  // painted.
  const QStringList progress = ProgressTexts(folder);
  OpenWindow(folder);
  PaintRecorder painted(Child<QLabel>("lblStatus"));

  QElapsedTimer clock;
  clock.start();
  DoubleClickFile(QStringLiteral("main.asm"));
  const qint64 elapsed_ms = clock.elapsed();

  // One paint an interval at most, besides the run's first text, the last progress text and
  // the final text.
  const qint64 most = 3 + elapsed_ms / StatusPacer::kInterval.count();
  QVERIFY2(painted.texts.size() <= most, qPrintable(QString::number(painted.texts.size())));
  // More than 20000 texts, far more than the paint bound, so pacing must drop most of them.
  QVERIFY(progress.size() > 20000);
  QCOMPARE(painted.texts.first(), progress.first());
  QCOMPARE(painted.texts.last(),
           QStringLiteral("  main.asm: Program Hierarchy Copied to Clipboard!"));
  // The last progress text is still painted just before the final text, even if it arrives within
  // an interval.
  QCOMPARE(painted.texts.at(painted.texts.size() - 2), progress.last());
  // Apart from the final text, every painted text is one of the engine's, in the engine's order.
  QVERIFY(InOrderWithin(painted.texts.mid(0, painted.texts.size() - 1), progress));
}

// AutoUpdate is ticked by default, so the first run writes into the file and leaves the clipboard
// alone. Ctrl+A unticks it, and the second run copies instead.
void FrmMainTest::ctrlABetweenTwoRunsChangesWhereTheResultGoes() {
  const QString folder = Project(kMarkedProgram);
  frmMain& window = OpenWindow(folder);
  auto* status = Child<QLabel>("lblStatus");
  QGuiApplication::clipboard()->setText(QStringLiteral("untouched"));

  DoubleClickFile(QStringLiteral("main.asm"));
  QCOMPARE(status->text(), QStringLiteral("  main.asm: Program Hierarchy Updated in File!"));
  QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("untouched"));
  QFile updated(QDir(folder).filePath(QStringLiteral("main.asm")));
  QVERIFY(updated.open(QIODevice::ReadOnly));
  QCOMPARE(updated.readAll(),
           "; Program Hierarchy\n;\n" + kHierarchy.toLatin1() + ";\n;;;;\n" + kProgram);

  QTest::keyClick(&window, Qt::Key_A, Qt::ControlModifier);
  DoubleClickFile(QStringLiteral("main.asm"));
  QCOMPARE(status->text(), QStringLiteral("  main.asm: Program Hierarchy Copied to Clipboard!"));
  QCOMPARE(QGuiApplication::clipboard()->text(), kHierarchy);

  window.close();
  QSettings store(desktop_->store_file, QSettings::IniFormat);
  // Closing stores the unticked AutoUpdate as the text False.
  QCOMPARE(store.value(QStringLiteral("Config/AutoUpdate")).toString(), QStringLiteral("False"));
}

void FrmMainTest::flowAnalysisTickedAddsTheStackLine() {
  const QString folder = Project(kProgram);
  frmMain& window = OpenWindow(folder);
  auto* flow = Child<QAction>("FlowMenu");
  // Flow analysis is off by default; ticking it adds a stack line after the hierarchy, and closing
  // stores True.
  QVERIFY(!flow->isChecked());
  flow->trigger();
  DoubleClickFile(QStringLiteral("main.asm"));
  QCOMPARE(QGuiApplication::clipboard()->text(),
           kHierarchy + QStringLiteral("; Stack: mainline 1; worst case 1 of 31 (no processor "
                                       "named, PIC18 assumed)\n"));
  window.close();
  QSettings store(desktop_->store_file, QSettings::IniFormat);
  QCOMPARE(store.value(QStringLiteral("Config/FlowAnalysis")).toString(), QStringLiteral("True"));
}

void FrmMainTest::theFolderOptionsAreKeptPerFolderAndRead_data() {
  QTest::addColumn<QString>("processor");
  QTest::addColumn<QString>("modules");
  QTest::addColumn<QString>("stack");
  QTest::newRow("processor") << "18f452"
                             << ""
                             << "worst case 1 of 31 (PIC18F452)";
  QTest::newRow("a module") << ""
                            << " lib.asm ;"
                            << "worst case 1 of 31 " + kNoProcessor;
  // "{folder}" is replaced by the project's real path before typing.
  QTest::newRow("both, a module by its whole path") << "18F4550"
                                                    << "{folder}/lib.asm"
                                                    << "worst case 1 of 31 (PIC18F4550)";
}

void FrmMainTest::theFolderOptionsAreKeptPerFolderAndRead() {
  QFETCH(QString, processor);
  QFETCH(QString, modules);
  QFETCH(QString, stack);
  // init is the module's where there is one.
  const QByteArray start = "mainline\tcall\tinit\n\tbra\tmainline\n";
  // With a module, main.asm declares init extern and lib.asm defines it. Without one, main.asm
  // defines init itself, and lib.asm is written but unused.
  const QString folder =
      Project(modules.isEmpty() ? start + "init\treturn\n" : "\textern\tinit\n" + start);
  WriteFile(folder, QStringLiteral("lib.asm"), "\tglobal\tinit\ninit\treturn\n");
  modules.replace(QStringLiteral("{folder}"), folder);
  const QString other = desktop_->folder.filePath(QStringLiteral("other"));
  QDir().mkpath(other);
  frmMain& window = OpenWindow(folder);
  Child<QAction>("FlowMenu")->setChecked(true);
  auto* processor_field = Child<QLineEdit>("txtProcessor");
  auto* modules_field = Child<QLineEdit>("txtModules");
  QVERIFY(processor_field->text().isEmpty() && modules_field->text().isEmpty());
  // Each option is typed into its field and confirmed with Return, which saves it for the folder
  // shown.
  for (const auto& [field, text] :
       {std::pair{processor_field, processor}, std::pair{modules_field, modules}}) {
    field->setFocus();
    QTest::keyClicks(field, text);
    QTest::keyClick(field, Qt::Key_Return);
  }

  DoubleClickFile(QStringLiteral("main.asm"));
  QCOMPARE(QGuiApplication::clipboard()->text(), kHierarchy +
                                                     QStringLiteral("; Stack: mainline 1; ") +
                                                     stack + (stack.endsWith('\n') ? "" : "\n"));
  // The modules are kept as one entry: " lib.asm ;" becomes "lib.asm". Nothing is kept when the
  // field was left empty.
  const QStringList kept =
      modules.isEmpty() ? QStringList() : QStringList{modules.remove(';').trimmed()};
  QCOMPARE(desktop_->settings.ReadFolder(folder), (FolderSettings{processor, kept}));

  // Another folder keeps none; the first one's come back with it.
  Child<FolderPicker>("dirPath")->SetPath(other);
  QCOMPARE(processor_field->text(), QString());
  QCOMPARE(modules_field->text(), QString());
  Child<FolderPicker>("dirPath")->SetPath(folder);
  QCOMPARE(processor_field->text(), processor);
  QCOMPARE(modules_field->text(), kept.join(';'));
  QCOMPARE(desktop_->settings.ReadFolder(other), FolderSettings());
  window.close();
}

void FrmMainTest::aMissingMainLabelOffersTheEntryPoints_data() {
  QTest::addColumn<bool>("chosen");
  QTest::addColumn<QString>("clipboard");
  QTest::addColumn<QString>("main");
  QTest::addColumn<QString>("status");
  // The accepted choice becomes the main label lower-cased as "start", while the hierarchy shows
  // the label as written in the source.
  QTest::newRow("one chosen: run again from it")
      << true << "; Start\n;   init\n"
      << "start"
      << "  main.asm: Program Hierarchy Copied to Clipboard!";
  // Rejecting the offer ends the run with nothing copied and keeps mainline as the main label.
  QTest::newRow("none chosen") << false << ""
                               << "mainline"
                               << "  main.asm: Terminated, Main not found!";
}

void FrmMainTest::aMissingMainLabelOffersTheEntryPoints() {
  QFETCH(bool, chosen);
  QFETCH(QString, clipboard);
  QFETCH(QString, main);
  QFETCH(QString, status);
  // The entry label here is Start, so the stored mainline is not found.
  frmMain& window = OpenWindow(Project("Start\tcall\tinit\n\tbra\tStart\ninit\treturn\n"));
  QGuiApplication::clipboard()->clear();
  QStringList offered;
  // Checks that the input dialog names the missing label and offers the program's entry points. It
  // then accepts its first, and only, item or rejects, as the row says.
  OnNextModal([&](QWidget* modal) {
    auto* dialog = qobject_cast<QInputDialog*>(modal);
    QVERIFY(dialog != nullptr);
    QVERIFY(dialog->labelText().contains(QStringLiteral("\"mainline\"")));
    offered = dialog->comboBoxItems();
    chosen ? dialog->accept() : dialog->reject();
  });

  DoubleClickFile(QStringLiteral("main.asm"));

  QCOMPARE(offered, QStringList{QStringLiteral("Start")});
  QCOMPARE(QGuiApplication::clipboard()->text(), clipboard);
  QCOMPARE(QString::fromStdString(window.RunSettings().sMainLabel), main);
  QCOMPARE(Child<QLabel>("lblStatus")->text(), status);
}

// Rows: main.asm itself changes, lib.inc changes, or lib.inc changes while another folder is
// shown, where no run must follow.
void FrmMainTest::aChangedFileRunsAgain_data() {
  QTest::addColumn<QString>("changed");
  QTest::addColumn<bool>("elsewhere");  // another folder is shown when it changes
  QTest::addColumn<QString>("hierarchy");
  const QString first = QStringLiteral("; mainline\n;   init\n;     setup\n");
  const QString again = QStringLiteral("; mainline\n;   init\n;     other\n");
  QTest::newRow("the chosen file")
      << "main.asm" << false << "; mainline\n;   init\n;     setup\n;   more\n";
  QTest::newRow("a file it includes") << "lib.inc" << false << again;
  QTest::newRow("while another folder is shown") << "lib.inc" << true << first;
}

void FrmMainTest::aChangedFileRunsAgain() {
  QFETCH(QString, changed);
  QFETCH(bool, elsewhere);
  QFETCH(QString, hierarchy);
  const QString folder = Project(kIncludingProgram);
  WriteFile(folder, QStringLiteral("lib.inc"), kLibrary);
  const QString other = desktop_->folder.filePath(QStringLiteral("other"));
  QDir().mkpath(other);
  OpenWindow(folder);
  DoubleClickFile(QStringLiteral("main.asm"));
  QCOMPARE(QGuiApplication::clipboard()->text(),
           QStringLiteral("; mainline\n;   init\n;     setup\n"));
  // Moves the pickers away before the file changes, for the row where no rerun is expected.
  if (elsewhere) Child<FolderPicker>("dirPath")->SetPath(other);

  // main.asm gains a call to more; lib.inc makes init call other in place of setup.
  WriteFile(folder, changed,
            changed == QStringLiteral("main.asm")
                ? "mainline\tcall\tinit\n\tcall\tmore\n\tbra\tmainline\nmore\treturn\n"
                  "\tinclude\tlib.inc\n"
                : "init\tcall\tother\n\treturn\nother\treturn\n");

  // No change can be polled for, so the test waits a fixed time and expects the first run's
  // hierarchy still on the clipboard.
  if (elsewhere) {
    // Long enough for a run to have followed.
    QTest::qWait(1500);
    QCOMPARE(QGuiApplication::clipboard()->text(), hierarchy);
  } else {
    // Polls until the watcher's new run has replaced the clipboard.
    QTRY_COMPARE(QGuiApplication::clipboard()->text(), hierarchy);
  }
}

void FrmMainTest::theDialectChoiceIsStored() {
  desktop_->WriteStore("[Config]\nDialect=PIC-AS\n");
  frmMain& window = OpenWindow();
  const QList<QAction*> choices = Child<QMenu>("DialectMenu")->actions();
  // The stored dialect ticks the third choice; picking the second one stores its own key on close.
  QVERIFY(choices[2]->isChecked());
  choices[1]->trigger();
  window.close();
  QSettings store(desktop_->store_file, QSettings::IniFormat);
  QCOMPARE(store.value(QStringLiteral("Config/Dialect")).toString(), QStringLiteral("mpasm"));
}

void FrmMainTest::theStartUpOptionTicksFlowAnalysis() {
  desktop_->WriteStore("[Config]\nFlowAnalysis=False\n");
  frmMain& window = OpenWindow(Project(kProgram));
  // UseFlowAnalysis overrides the stored False: it ticks the menu item, and closing saves True.
  window.UseFlowAnalysis();
  QVERIFY(Child<QAction>("FlowMenu")->isChecked());
  window.close();
  QSettings store(desktop_->store_file, QSettings::IniFormat);
  QCOMPARE(store.value(QStringLiteral("Config/FlowAnalysis")).toString(), QStringLiteral("True"));
}

void FrmMainTest::anIncludeIsFoundThroughTheStoredFolders_data() {
  QTest::addColumn<bool>("stored");
  QTest::addColumn<bool>("flow");
  QTest::addColumn<QString>("hierarchy");
  const QString found = QStringLiteral("; mainline\n;   init\n;     setup\n");
  QTest::newRow("classic, stored") << true << false << found;
  QTest::newRow("classic, none stored") << false << false << kHierarchy;
  // With lib.inc found, mainline reaches setup through init, so the stack depth is 2.
  QTest::newRow("flow, stored") << true << true
                                << found + "; Stack: mainline 2; worst case 2 of 31 " +
                                       kNoProcessor;
  // Without the include, init is defined nowhere: the figure is only a lower bound.
  QTest::newRow("flow, none stored")
      << false << true
      << kHierarchy +
             "; Stack: mainline at least 1; worst case at least 1 of 31 (no processor named, "
             "PIC18 assumed): 1 call of a routine defined nowhere (init)\n";
}

void FrmMainTest::anIncludeIsFoundThroughTheStoredFolders() {
  QFETCH(bool, stored);
  QFETCH(bool, flow);
  QFETCH(QString, hierarchy);
  const QString library = desktop_->folder.filePath(QStringLiteral("library"));
  QDir().mkpath(library);
  WriteFile(library, QStringLiteral("lib.inc"), kLibrary);
  if (stored) {
    const QString other = desktop_->folder.filePath(QStringLiteral("elsewhere"));
    // A quoted, semicolon-separated list whose first folder does not exist, so the include is
    // found only in the second.
    desktop_->WriteStore("[Config]\nIncludeFolders=\"" + QDir::toNativeSeparators(other).toUtf8() +
                         ";" + QDir::toNativeSeparators(library).toUtf8() + "\"\n");
  }
  OpenWindow(Project(kIncludingProgram));
  if (flow) Child<QAction>("FlowMenu")->trigger();

  DoubleClickFile(QStringLiteral("main.asm"));

  QCOMPARE(QGuiApplication::clipboard()->text(), hierarchy);
}

void FrmMainTest::aProjectFolderIsReadWithFlowAnalysis_data() {
  QTest::addColumn<bool>("flow");
  QTest::addColumn<QString>("hierarchy");
  QTest::addColumn<QString>("status");
  QTest::addColumn<QString>("stack");
  // The project joins delay.asm, with its routine delay and the call it makes, and names
  // the processor; the classic analysis reads main.asm alone.
  QTest::newRow("flow analysis")
      << true
      << QStringLiteral(
             "; mainline\n;   init\n;   delay\n;     init\n"
             "; Stack: mainline 2; worst case 2 of 31 (PIC18F452)\n")
      << QStringLiteral("  main.asm: Program Hierarchy Copied to Clipboard! (MPLAB X project)")
      << QStringLiteral("Stack: mainline 2; worst case 2 of 31 (PIC18F452)");
  // It takes the project's processor all the same.
  QTest::newRow("classic analysis")
      << false << QStringLiteral("; mainline\n;   init\n;   delay\n")
      << QStringLiteral("  main.asm: Program Hierarchy Copied to Clipboard!")
      << QStringLiteral("Stack: mainline 1; worst case 1 of 31 (PIC18F452)");
}

void FrmMainTest::aProjectFolderIsReadWithFlowAnalysis() {
  QFETCH(bool, flow);
  QFETCH(QString, hierarchy);
  QFETCH(QString, status);
  QFETCH(QString, stack);
  // The project lists main.asm and delay.asm and names the target device that the stack line
  // reports.
  const QByteArray project_file =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<configurationDescriptor version=\"65\">\n"
      "  <logicalFolder name=\"root\" displayName=\"root\" projectFiles=\"true\">\n"
      "    <logicalFolder name=\"SourceFiles\" displayName=\"Source Files\">\n"
      "      <itemPath>main.asm</itemPath>\n"
      "      <itemPath>delay.asm</itemPath>\n"
      "    </logicalFolder>\n"
      "  </logicalFolder>\n"
      "  <confs>\n"
      "    <conf name=\"default\" type=\"2\">\n"
      "      <toolsSet><targetDevice>PIC18F452</targetDevice></toolsSet>\n"
      "    </conf>\n"
      "  </confs>\n"
      "</configurationDescriptor>\n";
  const QString folder = MplabProject(
      "mainline\tcall\tinit\n\tcall\tdelay\n\tbra\tmainline\ninit\treturn\n", project_file);
  WriteFile(folder, QStringLiteral("delay.asm"),
            "\tglobal\tdelay\ndelay\tcall\tinit\n\treturn\ninit\treturn\n");
  OpenWindow(folder);
  if (flow) Child<QAction>("FlowMenu")->trigger();

  DoubleClickFile(QStringLiteral("main.asm"));

  QCOMPARE(QGuiApplication::clipboard()->text(), hierarchy);
  QCOMPARE(Child<QLabel>("lblStatus")->text(), status);
  // Fills lblStack from the last run, which then shows the stack line without its leading "; ".
  window_->ShowHierarchy();
  QCOMPARE(Child<QLabel>("lblStack")->text(), stack);
}

void FrmMainTest::aMalformedProjectIsToldAndNothingIsCopied() {
  const QString folder =
      MplabProject(kProgram, "<configurationDescriptor>\n  <confs>\n</configurationDescriptor>\n");
  OpenWindow(folder);
  Child<QAction>("FlowMenu")->trigger();
  QGuiApplication::clipboard()->setText(QStringLiteral("untouched"));
  SeenMessage seen;
  AnswerNextMessage(seen);

  DoubleClickFile(QStringLiteral("main.asm"));

  QVERIFY(seen.shown);
  QCOMPARE(seen.icon, QMessageBox::Warning);
  const QString file = QDir::toNativeSeparators(folder + "/nbproject/configurations.xml");
  QVERIFY2(seen.text.startsWith("main.asm: " + file + ":3: not well-formed XML"),
           qPrintable(seen.text));
  // A run that fails on the project copies nothing and leaves the busy cursor off.
  QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("untouched"));
  QVERIFY(!QGuiApplication::overrideCursor());
}

void FrmMainTest::aFailedRunIsToldAndLeavesTheWindowUsable_data() {
  QTest::addColumn<bool>("refuse_clipboard");
  QTest::addColumn<bool>("remove_file");
  QTest::addColumn<QString>("failure");
  QTest::newRow("clipboard refuses the text")
      << true << false << QStringLiteral("The clipboard did not take the program hierarchy");
  // "{folder}" is replaced by the native project path, which the message must contain when
  // main.asm is gone.
  QTest::newRow("file gone before the run") << false << true << QStringLiteral("{folder}");
}

void FrmMainTest::aFailedRunIsToldAndLeavesTheWindowUsable() {
  QFETCH(bool, refuse_clipboard);
  QFETCH(bool, remove_file);
  QFETCH(QString, failure);
  const QString folder = Project(kProgram);
  failure.replace(QStringLiteral("{folder}"), QDir::toNativeSeparators(folder));
  RefusingClipboard refusing;
  // Built by hand so the clipboard can be swapped for one that refuses. The cast gives both
  // branches of the conditional the same Clipboard& type.
  window_ = std::make_unique<frmMain>(WindowServices{
      desktop_->settings, desktop_->instance,
      refuse_clipboard ? static_cast<Clipboard&>(refusing) : desktop_->clipboard, desktop_->shell});
  QVERIFY(window_->Load(folder));
  window_->show();
  QVERIFY(QTest::qWaitForWindowActive(window_.get()));
  // The file is removed after the list was filled, so it is still shown and can be double-clicked.
  if (remove_file) QVERIFY(QFile::remove(QDir(folder).filePath(QStringLiteral("main.asm"))));

  SeenMessage seen;
  AnswerNextMessage(seen);
  DoubleClickFile(QStringLiteral("main.asm"));

  QVERIFY(seen.shown);
  QCOMPARE(seen.title, QStringLiteral("Tolvar"));
  QCOMPARE(seen.icon, QMessageBox::Warning);
  QVERIFY2(seen.text.startsWith(QStringLiteral("main.asm: ")), qPrintable(seen.text));
  QVERIFY2(seen.text.contains(failure), qPrintable(seen.text));
  QVERIFY(!QGuiApplication::overrideCursor());
  // The status line shows the same message, indented by two spaces.
  QCOMPARE(Child<QLabel>("lblStatus")->text(), QStringLiteral("  ") + seen.text);
  // No modal window is left open, and Ctrl+A still toggles AutoUpdate afterwards.
  QCOMPARE(QApplication::activeModalWidget(), nullptr);
  ActivateAgain();
  QTest::keyClick(window_.get(), Qt::Key_A, Qt::ControlModifier);
  QVERIFY(!Child<QAction>("UpdateMenu")->isChecked());
}

void FrmMainTest::closingTheWindowSavesEveryKey_data() {
  QTest::addColumn<QByteArray>("store");
  QTest::addColumn<QStringList>("expected");
  QTest::newRow("defaults") << QByteArray() << QStringList{"True",     "mainline", "intservice",
                                                           "lopriisr", "hipriisr", "False",
                                                           ""};
  // FlowAnalysis=true in lower case reads as True, an empty Int stays empty, and a quoted single
  // space is kept.
  QTest::newRow("values read back")
      << QByteArray(
             "[Config]\nAutoUpdate=False\nMain=start\nInt=\nIntLow=Low\nIntHigh=\" \"\n"
             "FlowAnalysis=true\nIncludeFolders=\"/lib;/other lib\"\n")
      << QStringList{"False", "start", "", "Low", " ", "True", "/lib;/other lib"};
  // Any value other than true in some case, here yes, reads as False.
  QTest::newRow("a damaged flow value is the classic analysis")
      << QByteArray("[Config]\nFlowAnalysis=yes\n")
      << QStringList{"True", "mainline", "intservice", "lopriisr", "hipriisr", "False", ""};
  // Written by hand without quotes, where the ";" would otherwise start a comment.
  QTest::newRow("folders written without quotes")
      << QByteArray("[Config]\nIncludeFolders=/lib;/other lib\n")
      << QStringList{"True",     "mainline", "intservice",     "lopriisr",
                     "hipriisr", "False",    "/lib;/other lib"};
  // Empty entries between the semicolons are dropped: ";/lib;;" becomes "/lib".
  QTest::newRow("empty folders are dropped")
      << QByteArray("[Config]\nIncludeFolders=\";/lib;;\"\n")
      << QStringList{"True", "mainline", "intservice", "lopriisr", "hipriisr", "False", "/lib"};
}

void FrmMainTest::closingTheWindowSavesEveryKey() {
  QFETCH(QByteArray, store);
  QFETCH(QStringList, expected);
  if (!store.isEmpty()) desktop_->WriteStore(store);
  const QString folder = Project(kProgram);

  OpenWindow(folder).close();

  QSettings saved(desktop_->store_file, QSettings::IniFormat);
  saved.beginGroup(QStringLiteral("Config"));
  // All nine keys are written on close, defaults included, listed in childKeys' order.
  QCOMPARE(saved.childKeys(),
           (QStringList{"AutoUpdate", "Dialect", "FlowAnalysis", "IncludeFolders", "Int", "IntHigh",
                        "IntLow", "Main", "Path"}));
  // Same order as the expected column of each data row.
  const QStringList keys = {"AutoUpdate", "Main",         "Int",           "IntLow",
                            "IntHigh",    "FlowAnalysis", "IncludeFolders"};
  for (int i = 0; i < keys.size(); ++i) QCOMPARE(saved.value(keys[i]).toString(), expected[i]);
  QCOMPARE(saved.value(QStringLiteral("Path")).toString(), QDir::toNativeSeparators(folder));
  // Quoted, so that the file reads the same by hand and by any INI reader.
  if (expected.last().contains(';')) {
    // Checked on the raw bytes, since reading through QSettings would hide whether quotes were
    // written.
    QVERIFY2(desktop_->StoreBytes().contains("IncludeFolders=\"" + expected.last().toUtf8() + '"'),
             desktop_->StoreBytes().constData());
  }
}

}  // namespace plindo

QTEST_MAIN(plindo::FrmMainTest)
#include "frm_main_test.moc"
