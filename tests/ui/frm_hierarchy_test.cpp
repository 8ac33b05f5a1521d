#include "ui/frm_hierarchy.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QSettings>
#include <QSignalSpy>
#include <QSvgRenderer>
#include <QTest>
#include <QTextBlock>
#include <QWheelEvent>
#include <QXmlStreamReader>
#include <functional>
#include <limits>
#include <memory>

#include "engine/common/line_ends.h"
#include "engine/common/quiet_host.h"
#include "engine/common/text.h"
#include "engine/output/hierarchy_text.h"
#include "platform/file_system.h"
#include "tests/support/fake_host.h"
#include "tests/ui/ui_test_support.h"
#include "ui/frm_main.h"
#include "ui/hierarchy_model.h"
#include "ui/numbered_text.h"
#include "ui/shown_path.h"
#include "ui/source_pane.h"

namespace plindo {
namespace {

const QString kHeaders = QStringLiteral("/usr/share/gputils/header/");
const char kNoHeaders[] = "gputils' processor headers are not installed";

// Three calls deep: over the two levels of a baseline part.
const QByteArray kDeepProgram =
    "mainline\n\tcall\ta\n\tgoto\tmainline\na\n\tcall\tb\n\tretlw\t0\nb\n\tcall\tc\n\tretlw\t0\n"
    "c\n\tretlw\t0\n";
const QByteArray kRecursiveProgram =
    "mainline\n\tcall\ta\n\tbra\tmainline\na\n\tcall\tb\n\treturn\nb\n\tcall\ta\n\treturn\n";
const QByteArray kWarnedProgram =
    "mainline\n\tcall\tnowhere\n\tif UNKNOWN > 1\n\tcall\ta\n\tendif\n\tbra\tmainline\na\n"
    "\treturn\n";

std::string Bytes(const QString& path) {
  return QFile::encodeName(QDir::toNativeSeparators(path)).toStdString();
}

QByteArray ReadAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

/// Every row below `parent` in pre-order, as "name|level", with `columns` more of its cells;
/// the rows not made yet are made, as a view that opens them makes them.
void CollectRows(QAbstractItemModel& model, const QModelIndex& parent, int columns,
                 QStringList& rows) {
  if (model.canFetchMore(parent)) model.fetchMore(parent);
  for (int row = 0; row < model.rowCount(parent); ++row) {
    const QModelIndex name = model.index(row, kNameColumn, parent);
    QStringList cells{name.data().toString(), name.data(kLevelRole).toString()};
    for (int column = 1; column <= columns; ++column) {
      cells << name.siblingAtColumn(column).data().toString();
    }
    rows << cells.join('|');
    CollectRows(model, name, columns, rows);
  }
}

QStringList Rows(QAbstractItemModel& model, int columns = 0) {
  QStringList rows;
  CollectRows(model, QModelIndex(), columns, rows);
  return rows;
}

/// The nodes of an SVG picture as Graphviz draws them; -1 when it is no well-formed XML.
int SvgNodes(const QByteArray& svg) {
  QXmlStreamReader xml(svg);
  int nodes = 0;
  bool svg_root = false;
  while (!xml.atEnd()) {
    if (xml.readNext() != QXmlStreamReader::StartElement) continue;
    if (xml.name() == QLatin1String("svg")) svg_root = true;
    if (xml.name() == QLatin1String("g") &&
        xml.attributes().value(QLatin1String("class")) == QLatin1String("node")) {
      ++nodes;
    }
  }
  return xml.hasError() || !svg_root ? -1 : nodes;
}

}  // namespace

class FrmHierarchyTest : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();

  void theTreeShowsEachExample_data();
  void theTreeShowsEachExample();
  void theTreeOpensTwoLevelsAndTheDeepestPaths();
  void theDeepestPathsAreHighlighted();
  void openingAndFilteringCostLessThanTheRun();
  void recursionIsMarked();
  void theFilterKeepsMatchesAndTheirCallers();
  void theFilterCountsAndMarksItsMatches_data();
  void theFilterCountsAndMarksItsMatches();
  void theFilterStaysForTheSameFileOnly();
  void theColumnsFitTheirContent();
  void theStackLineIsRedOverTheLimit_data();
  void theStackLineIsRedOverTheLimit();
  void theStatementsAreListedWithTheStackLine();
  void aLowerBoundIsInTheMilderColour();
  void anEntryShownAboveIsMarkedNotNamed();
  void theWarningsAreListed();
  void aRepeatedWarningIsListedOnce();
  void theWarningsSortAndFilter_data();
  void theSourcePaneNumbersItsLines_data();
  void theSourcePaneNumbersItsLines();
  void theWarningsSortAndFilter();
  void theKeyboardReachesEveryPart();
  void theLinesAreThoseOfTheFileAsWritten();
  void theCallersViewLeadsUpToTheEntryLabels_data();
  void theCallersViewLeadsUpToTheEntryLabels();
  void aRoutineOrAWarningLeadsToItsSource_data();
  void aRoutineOrAWarningLeadsToItsSource();
  void openInEditorRunsTheEditorCommand_data();
  void openInEditorRunsTheEditorCommand();
  void withoutAnEditorOrAProgramForTheFileTheMessageSaysHowToNameOne();
  void copyPutsTheTreeTextOnTheClipboard();
  void aRefusedCopyIsTold();
  void savingWritesEachFormat_data();
  void savingWritesEachFormat();
  void saveAsTakesTheFormatOfTheChosenType_data();
  void saveAsTakesTheFormatOfTheChosenType();
  void aFailedSaveIsToldAndLeavesNothing();
  void theSourceIsNeverSavedOver();
  void theGraphHasOneNodePerReachableRoutine_data();
  void theGraphHasOneNodePerReachableRoutine();
  void theGraphFollowsTheDepthAndRootLimits();
  void theWheelZoomsAndCtrl0Fits();
  void theGraphReadsAtFirstSight();
  void clickingANodeChoosesItsRoutineInTheTree();
  void withoutARunThereIsNothingToCopy();
  void aRunWithoutAHierarchySaysWhy();
  void theMainWindowOpensItAndItFollowsEachRun();
  void itsSizeAndPlaceAreKept();

 private:
  /// A run of a copy of the example project `name`; false when the processor headers it
  /// includes are not installed.
  bool RunExample(const QString& name, bool flow);
  /// A folder holding main.asm with `source`.
  QString Project(const QByteArray& source);
  /// A run of `folder`/main.asm, as the main window would make it.
  void Run(const QString& folder, bool flow, const std::string& processor = "",
           bool update = false);
  /// The window, shown, with the run made last.
  frmHierarchy& ShowWindow();
  template <typename T>
  T* Child(const char* name) {
    return window_->findChild<T*>(QString::fromLatin1(name));
  }
  QStringList TreeRows(int columns = 0) {
    return Rows(*Child<QTreeView>("tvwHierarchy")->model(), columns);
  }
  QString Saved(ExportFormat format);
  /// The first row of the tree, in pre-order, that names the routine `name`.
  QModelIndex RowOf(const QString& name, const QModelIndex& parent = QModelIndex());
  /// Double-clicks the row `index` of `view`.
  static void DoubleClick(QAbstractItemView* view, const QModelIndex& index);

  std::unique_ptr<TestDesktop> desktop_;
  MemoryClipboard clipboard_;
  std::unique_ptr<frmHierarchy> window_;
  RunResult result_;
  std::string chosen_path_;
};

void FrmHierarchyTest::init() {
  desktop_ = std::make_unique<TestDesktop>();
  clipboard_ = MemoryClipboard();
  window_ = std::make_unique<frmHierarchy>(desktop_->settings, clipboard_, desktop_->shell);
}

void FrmHierarchyTest::cleanup() {
  window_.reset();
  desktop_.reset();
}

bool FrmHierarchyTest::RunExample(const QString& name, bool flow) {
  if (!QFile::exists(kHeaders + QStringLiteral("p18f452.inc"))) return false;
  const QString from = QStringLiteral(PLINDO_EXAMPLES_DIR "/") + name;
  const QString folder = desktop_->folder.filePath(name);
  QDir().mkpath(folder);
  for (const QString& file : QDir(from).entryList(QDir::Files)) {
    QFile::copy(QDir(from).filePath(file), QDir(folder).filePath(file));
  }
  Run(folder, flow);
  return true;
}

QString FrmHierarchyTest::Project(const QByteArray& source) {
  const QString folder = desktop_->folder.filePath(QStringLiteral("project"));
  QDir().mkpath(folder);
  WriteFile(folder, QStringLiteral("main.asm"), source);
  return folder;
}

void FrmHierarchyTest::Run(const QString& folder, bool flow, const std::string& processor,
                           bool update) {
  Settings settings;
  settings.bAutoUpdate = update;
  settings.bFlowAnalysis = flow;
  settings.sProcessor = processor;
  settings.sMplabPath = Bytes(kHeaders);
  RealFileSystem files;
  QuietHost host(Bytes(folder));
  RunContext ctx{settings, files, host};
  MemoryClipboard text_out;
  result_ = ProcessFile(ctx, text_out, Bytes(folder), "main.asm");
  chosen_path_ = JoinPath(Bytes(folder), "main.asm");
}

frmHierarchy& FrmHierarchyTest::ShowWindow() {
  window_->SetRun(result_, chosen_path_);
  window_->Open();
  if (!QTest::qWaitForWindowActive(window_.get())) qWarning("the window did not get active");
  return *window_;
}

QString FrmHierarchyTest::Saved(ExportFormat format) {
  const QString path = desktop_->folder.filePath(QStringLiteral("saved.out"));
  return window_->SaveAs(path, format) ? path : QString();
}

QModelIndex FrmHierarchyTest::RowOf(const QString& name, const QModelIndex& parent) {
  QAbstractItemModel& model = *Child<QTreeView>("tvwHierarchy")->model();
  if (model.canFetchMore(parent)) model.fetchMore(parent);
  for (int row = 0; row < model.rowCount(parent); ++row) {
    const QModelIndex entry = model.index(row, kNameColumn, parent);
    if (entry.data(kRoutineRole).toString() == name) return entry;
    if (const QModelIndex below = RowOf(name, entry); below.isValid()) return below;
  }
  return QModelIndex();
}

void FrmHierarchyTest::DoubleClick(QAbstractItemView* view, const QModelIndex& index) {
  view->scrollTo(index);
  const QPoint at = view->visualRect(index).center();
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
  QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
}

void FrmHierarchyTest::theTreeShowsEachExample_data() {
  QTest::addColumn<QString>("example");
  QTest::addColumn<bool>("flow");
  QTest::addColumn<QStringList>("rows");
  // Routine|level|depth|file|line. The classic analysis knows no places; its depths are the
  // tree's own.
  QTest::newRow("blinky, classic")
      << "blinky" << false
      << QStringList{
             "mainline|0|3||",    "init|1|1||",      "init_timer|2|0||", "init_uart|2|0||",
             "poll_button|1|2||", "delay_ms|2|1||",  "delay_1ms|3|0||",  "delay_long|1|2||",
             "delay_ms|2|1||",    "delay_1ms|3|0||", "delay_ms|1|1||",   "delay_1ms|2|0||",
             "lopriisr|0|1||",    "echo_byte|1|0||", "hipriisr|0|1||",   "reload_timer|1|0||"};
  QTest::newRow("stackcheck, flow")
      << "stackcheck" << true
      << QStringList{"mainline|0|4|main.asm|27",   "init|1|3|main.asm|34",
                     "log_start|2|2|main.asm|101", "send_byte|3|0|main.asm|94",
                     "long_delay|3|1|main.asm|85", "delay|4|0|main.asm|87",
                     "goto delay|4|0|main.asm|87", "read_command|1|0|main.asm|45",
                     "dispatch|1|1|main.asm|55",   "goto acknowledge|2|1|main.asm|79",
                     "send_byte|3|0|main.asm|94",  "delay|2|0|main.asm|87",
                     "lopriisr|0|2|main.asm|115",  "acknowledge|1|1|main.asm|79",
                     "send_byte|2|0|main.asm|94",  "hipriisr|0|0|main.asm|109"};
}

void FrmHierarchyTest::theTreeShowsEachExample() {
  QFETCH(QString, example);
  QFETCH(bool, flow);
  QFETCH(QStringList, rows);
  if (!RunExample(example, flow)) QSKIP(kNoHeaders);

  ShowWindow();

  QCOMPARE(window_->windowTitle(), QStringLiteral("main.asm - Hierarchy"));
  QCOMPARE(TreeRows(3), rows);
  auto* tree = Child<QTreeView>("tvwHierarchy");
  for (int row = 0; row < tree->model()->rowCount(); ++row) {
    const QModelIndex entry = tree->model()->index(row, kNameColumn);
    QCOMPARE(entry.data(kJumpRole).toBool(), entry.data().toString().startsWith("goto "));
  }
}

void FrmHierarchyTest::theTreeOpensTwoLevelsAndTheDeepestPaths() {
  if (!RunExample(QStringLiteral("blinky"), false)) QSKIP(kNoHeaders);
  ShowWindow();
  auto* tree = Child<QTreeView>("tvwHierarchy");
  const QAbstractItemModel& model = *tree->model();
  const QModelIndex mainline = model.index(0, kNameColumn);
  const QModelIndex init = model.index(0, kNameColumn, mainline);
  const QModelIndex poll_button = model.index(1, kNameColumn, mainline);
  const QModelIndex delay_long = model.index(2, kNameColumn, mainline);
  QCOMPARE(delay_long.data(kRoutineRole).toString(), QStringLiteral("delay_long"));

  QVERIFY(tree->isExpanded(mainline));
  QVERIFY(tree->isExpanded(init));
  QVERIFY(tree->isExpanded(delay_long));
  // Level 2 stays closed, but where the deepest chain of the main routine goes on below it.
  QVERIFY(!tree->isExpanded(model.index(0, kNameColumn, delay_long)));
  QVERIFY(tree->isExpanded(model.index(0, kNameColumn, poll_button)));
}

void FrmHierarchyTest::openingAndFilteringCostLessThanTheRun() {
  // A tree of 500 routines, each calling two below it, each with a body of plain lines: a
  // run reads 300,000 lines, the tree has about a thousand rows. What the window does with the
  // rows must cost less than finding them; fitting the columns after every row opened made it
  // cost rows x rows.
  constexpr int kRoutines = 500;
  QByteArray source = "mainline\n\tcall\tr1\n\tgoto\tmainline\n";
  for (int r = 1; r <= kRoutines; ++r) {
    source += "r" + QByteArray::number(r) + "\n";
    for (int child : {2 * r, 2 * r + 1}) {
      if (child <= kRoutines) source += "\tcall\tr" + QByteArray::number(child) + "\n";
    }
    for (int line = 0; line < 600; ++line) source += "\tnop\n";
    source += "\treturn\n";
  }
  const QString folder = Project(source);
  // The shortest of a few tries of each, so that a busy machine weighs less.
  auto shortest = [](auto prepare, auto act) {
    qint64 best = std::numeric_limits<qint64>::max();
    for (int tries = 0; tries < 5; ++tries) {
      prepare();
      QApplication::processEvents();
      QElapsedTimer timer;
      timer.start();
      act();
      QApplication::processEvents();
      best = std::min(best, timer.nsecsElapsed());
    }
    return best;
  };
  const qint64 run = shortest([] {}, [&] { Run(folder, false); });
  ShowWindow();
  QVERIFY(TreeRows().size() > kRoutines);
  auto* expand = Child<QPushButton>("cmdExpandAll");
  auto* collapse = Child<QPushButton>("cmdCollapseAll");
  auto* filter = Child<QLineEdit>("txtFilter");

  const qint64 expanded = shortest([&] { collapse->click(); }, [&] { expand->click(); });
  const qint64 collapsed = shortest([&] { expand->click(); }, [&] { collapse->click(); });
  const qint64 filtered =
      shortest([&] { filter->clear(); }, [&] { QTest::keyClick(filter, Qt::Key_7); });

  const auto* tree = Child<QTreeView>("tvwHierarchy");
  QVERIFY(tree->isExpanded(tree->model()->index(0, kNameColumn)));
  for (const auto& [name, taken] :
       {std::pair{"Expand All", expanded}, std::pair{"Collapse All", collapsed},
        std::pair{"a filter letter", filtered}}) {
    QVERIFY2(taken < run, qPrintable(QStringLiteral("%1 took %2 ms, the run %3 ms")
                                         .arg(QString::fromLatin1(name))
                                         .arg(taken / 1e6)
                                         .arg(run / 1e6)));
  }
}

void FrmHierarchyTest::theDeepestPathsAreHighlighted() {
  if (!RunExample(QStringLiteral("stackcheck"), true)) QSKIP(kNoHeaders);
  ShowWindow();
  const QAbstractItemModel& model = *Child<QTreeView>("tvwHierarchy")->model();

  QStringList highlighted;
  std::function<void(const QModelIndex&)> collect = [&](const QModelIndex& parent) {
    for (int row = 0; row < model.rowCount(parent); ++row) {
      const QModelIndex entry = model.index(row, kNameColumn, parent);
      if (entry.data(kDeepestPathRole).toBool()) {
        highlighted << entry.data().toString() + '|' + entry.data(kLevelRole).toString();
        // Every cell of the row shows it, in bold.
        for (int column = 0; column < kColumnCount; ++column) {
          QVERIFY(entry.siblingAtColumn(column).data(Qt::FontRole).value<QFont>().bold());
          QVERIFY(entry.siblingAtColumn(column).data(Qt::BackgroundRole).isValid());
        }
      } else {
        QVERIFY(!entry.data(Qt::BackgroundRole).isValid());
      }
      collect(entry);
    }
  };
  collect(QModelIndex());

  QCOMPARE(highlighted,
           (QStringList{"mainline|0", "init|1", "log_start|2", "long_delay|3", "delay|4",
                        "lopriisr|0", "acknowledge|1", "send_byte|2", "hipriisr|0"}));
}

void FrmHierarchyTest::recursionIsMarked() {
  Run(Project(kRecursiveProgram), true);
  ShowWindow();

  QCOMPARE(TreeRows(1), (QStringList{"mainline|0|unbounded", "a|1|unbounded", "b|2|unbounded",
                                     "a  (recursion)|3|unbounded"}));
  const QAbstractItemModel& model = *Child<QTreeView>("tvwHierarchy")->model();
  QModelIndex entry = model.index(0, kNameColumn);
  for (int level = 0; level < 3; ++level) entry = model.index(0, kNameColumn, entry);
  QVERIFY(entry.data(kCycleRole).toBool());
  QVERIFY(entry.data(kRecursionRole).toBool());
  QCOMPARE(entry.data(Qt::ForegroundRole).value<QBrush>().color(), kAlertText);
}

void FrmHierarchyTest::theFilterKeepsMatchesAndTheirCallers() {
  if (!RunExample(QStringLiteral("stackcheck"), true)) QSKIP(kNoHeaders);
  ShowWindow();
  const QStringList all = TreeRows();
  auto* filter = Child<QLineEdit>("txtFilter");
  auto* tree = Child<QTreeView>("tvwHierarchy");

  QTest::keyClicks(filter, QStringLiteral("SEND"));

  QCOMPARE(TreeRows(), (QStringList{"mainline|0", "init|1", "log_start|2", "send_byte|3",
                                    "dispatch|1", "goto acknowledge|2", "send_byte|3", "lopriisr|0",
                                    "acknowledge|1", "send_byte|2"}));
  // Every match is in sight.
  const QModelIndex send_byte = tree->model()->index(
      0, kNameColumn,
      tree->model()->index(0, kNameColumn,
                           tree->model()->index(0, kNameColumn, tree->model()->index(0, 0))));
  QCOMPARE(send_byte.data(kRoutineRole).toString(), QStringLiteral("send_byte"));
  QVERIFY(tree->isExpanded(send_byte.parent()));

  filter->clear();
  QCOMPARE(TreeRows(), all);
}

void FrmHierarchyTest::theFilterCountsAndMarksItsMatches_data() {
  QTest::addColumn<QString>("filter");
  QTest::addColumn<QString>("count");
  QTest::addColumn<bool>("red");
  QTest::addColumn<QStringList>("marked");  // the rows marked, in pre-order
  // stackcheck's flow tree names 11 routines.
  QTest::newRow("none") << ""
                        << "11 routines" << false << QStringList{};
  QTest::newRow("some, in any case")
      << "DEL"
      << "2 of 11 routines" << false << QStringList{"long_delay", "delay", "delay", "delay"};
  QTest::newRow("nothing") << "xyz"
                           << "No routine matches \"xyz\"" << true << QStringList{};
}

void FrmHierarchyTest::theFilterCountsAndMarksItsMatches() {
  QFETCH(QString, filter);
  QFETCH(QString, count);
  QFETCH(bool, red);
  QFETCH(QStringList, marked);
  if (!RunExample(QStringLiteral("stackcheck"), true)) QSKIP(kNoHeaders);
  ShowWindow();

  Child<QLineEdit>("txtFilter")->setText(filter);

  auto* matches = Child<QLabel>("lblMatches");
  QCOMPARE(matches->text(), count);
  QCOMPARE(matches->palette().color(QPalette::WindowText) == kAlertText, red);
  const QAbstractItemModel& model = *Child<QTreeView>("tvwHierarchy")->model();
  QStringList shown;
  std::function<void(const QModelIndex&)> collect = [&](const QModelIndex& parent) {
    for (int row = 0; row < model.rowCount(parent); ++row) {
      const QModelIndex entry = model.index(row, kNameColumn, parent);
      if (entry.data(Qt::BackgroundRole).value<QColor>() == kMatchBackground) {
        shown << entry.data(kRoutineRole).toString();
      }
      collect(entry);
    }
  };
  collect(QModelIndex());
  QCOMPARE(shown, marked);
}

void FrmHierarchyTest::theFilterStaysForTheSameFileOnly() {
  if (!RunExample(QStringLiteral("stackcheck"), true)) QSKIP(kNoHeaders);
  ShowWindow();
  auto* filter = Child<QLineEdit>("txtFilter");
  filter->setText(QStringLiteral("send"));

  window_->SetRun(result_, chosen_path_);
  QCOMPARE(filter->text(), QStringLiteral("send"));
  QCOMPARE(Child<QLabel>("lblMatches")->text(), QStringLiteral("1 of 11 routines"));
  QCOMPARE(TreeRows().size(), 10);

  Run(Project(kDeepProgram), true);
  window_->SetRun(result_, chosen_path_);
  QCOMPARE(filter->text(), QString());
  QCOMPARE(TreeRows(), (QStringList{"mainline|0", "a|1", "b|2", "c|3"}));
}

void FrmHierarchyTest::theColumnsFitTheirContent() {
  // The deepest chain runs through a; e, below c, stays closed at first.
  QByteArray source =
      "mainline\n\tcall\ta\n\tcall\tc\n\tgoto\tmainline\na\n\tcall\tb\n\treturn\n"
      "b\n\tcall\td\n\treturn\nd\n\tcall\tf\n\treturn\nf\n\treturn\nc\n\tcall\te\n\treturn\n"
      "e\n\tcall\ta_routine_with_a_name_much_longer_than_the_column_was_at_first\n\treturn\n"
      "a_routine_with_a_name_much_longer_than_the_column_was_at_first\n\treturn\n";
  Run(Project(source), true, "18f452");
  ShowWindow();
  auto* tree = Child<QTreeView>("tvwHierarchy");
  const QModelIndex e = RowOf(QStringLiteral("e"));
  QVERIFY(!tree->isExpanded(e));
  const int closed = tree->columnWidth(kNameColumn);

  tree->expand(e);
  QVERIFY(tree->columnWidth(kNameColumn) > closed);
  // Never cut: the whole name, three levels in.
  const QString longest = tree->model()->index(0, kNameColumn, e).data().toString();
  QVERIFY(tree->columnWidth(kNameColumn) >=
          3 * tree->indentation() + tree->fontMetrics().horizontalAdvance(longest));
  tree->collapse(e);
  QCOMPARE(tree->columnWidth(kNameColumn), closed);

  // The buttons that open and close every row fit the columns too.
  Child<QPushButton>("cmdExpandAll")->click();
  QVERIFY(tree->columnWidth(kNameColumn) > closed);
  Child<QPushButton>("cmdCollapseAll")->click();
  QVERIFY(tree->columnWidth(kNameColumn) < closed);
}

void FrmHierarchyTest::theStackLineIsRedOverTheLimit_data() {
  QTest::addColumn<QByteArray>("source");
  QTest::addColumn<bool>("flow");
  QTest::addColumn<QString>("processor");
  QTest::addColumn<QString>("line");
  QTest::addColumn<bool>("red");
  QByteArray nine_deep = "\tlist\tp=16f84a\nmainline\n\tcall\ta1\n\tgoto\tmainline\n";
  for (int level = 1; level < 9; ++level) {
    nine_deep +=
        QStringLiteral("a%1\n\tcall\ta%2\n\treturn\n").arg(level).arg(level + 1).toLatin1();
  }
  nine_deep += "a9\n\treturn\n";
  const QByteArray two_deep =
      "mainline\n\tcall\ta1\n\tgoto\tmainline\na1\n\tcall\ta2\n\treturn\na2\n\treturn\n";
  QTest::newRow("within the limit") << kDeepProgram << true << "18f452"
                                    << "Stack: mainline 3; worst case 3 of 31 (PIC18F452)" << false;
  QTest::newRow("at a baseline part's two levels")
      << two_deep << true << "10f200"
      << "Stack: mainline 2; worst case 2 of 2 (PIC10F200)" << false;
  QTest::newRow("classic, at a baseline part's two levels")
      << two_deep << false << "10f200"
      << "Stack: mainline 2; worst case 2 of 2 (PIC10F200)" << false;
  QTest::newRow("over a baseline part's two levels")
      << kDeepProgram << true << "10f200"
      << "Stack: mainline 3; worst case 3 of 2 (PIC10F200): over the limit" << true;
  QTest::newRow("unbounded")
      << kRecursiveProgram << true << "18f452"
      << "Stack: mainline unbounded; worst case unbounded (recursion through a, b) of 31 "
         "(PIC18F452): over the limit"
      << true;
  QTest::newRow("given the user's statements")
      << QByteArray("; plindo: assume far depth 2\nmainline\n\tcall\tfar\n\tgoto\tmainline\n")
      << true << "18f452"
      << "Stack: mainline 3; worst case 3 of 31 (PIC18F452) given far depth 2 (main.asm:1)"
      << false;
  QTest::newRow("classic, the source names the processor")
      << nine_deep << false << ""
      << "Stack: mainline 9; worst case 9 of 8 (PIC16F84A): over the limit" << true;
  QTest::newRow("flow, the source names the processor")
      << nine_deep << true << ""
      << "Stack: mainline 9; worst case 9 of 8 (PIC16F84A): over the limit" << true;
  QTest::newRow("classic, the user names the processor")
      << kDeepProgram << false << "10f200"
      << "Stack: mainline 3; worst case 3 of 2 (PIC10F200): over the limit" << true;
  QTest::newRow("classic, no processor named")
      << kDeepProgram << false << ""
      << "Stack: mainline 3; worst case 3 of 31 (no processor named, PIC18 assumed)" << false;
}

void FrmHierarchyTest::theStackLineIsRedOverTheLimit() {
  QFETCH(QByteArray, source);
  QFETCH(bool, flow);
  QFETCH(QString, processor);
  QFETCH(QString, line);
  QFETCH(bool, red);
  Run(Project(source), flow, processor.toStdString());

  ShowWindow();

  auto* stack = Child<QLabel>("lblStack");
  QCOMPARE(stack->text(), line);
  QCOMPARE(stack->palette().color(QPalette::WindowText) == kAlertText, red);
}

void FrmHierarchyTest::theStatementsAreListedWithTheStackLine() {
  Run(Project("; plindo: no-return fatal\nmainline\n\tcall\tfatal\n\tcall\tfatal\nfatal\n"
              "\tgoto\tfatal\n"),
      true, "18f452");
  ShowWindow();

  auto* stack = Child<QLabel>("lblStack");
  QCOMPARE(stack->toolTip(),
           stack->text() + QStringLiteral("\nGiven: fatal never returns "
                                          "(main.asm:1), for 1 call: main.asm:3"));
}

void FrmHierarchyTest::aLowerBoundIsInTheMilderColour() {
  if (!RunExample(QStringLiteral("one-module"), true)) QSKIP(kNoHeaders);
  ShowWindow();

  auto* stack = Child<QLabel>("lblStack");
  QCOMPARE(stack->text(),
           QStringLiteral("Stack: mainline at least 2; worst case at least 2 of 31 (PIC18F452): "
                          "2 calls of routines defined nowhere (scheduler, uart_put)"));
  QCOMPARE(stack->palette().color(QPalette::WindowText), kCautionText);
}

// b's subtree stands in full below a, which runs on into it: the second b is the routine b,
// marked, and the routines are counted once.
void FrmHierarchyTest::anEntryShownAboveIsMarkedNotNamed() {
  Run(Project(" list p=18f452\nmainline call a\n call b\n bra mainline\na call x\nb call y\n"
              " return\nx return\ny return\n"),
      true);
  ShowWindow();

  QCOMPARE(Child<QLabel>("lblMatches")->text(), QStringLiteral("5 routines"));
  const QAbstractItemModel& model = *Child<QTreeView>("tvwHierarchy")->model();
  const QModelIndex b = model.index(1, kNameColumn, model.index(0, kNameColumn));
  QCOMPARE(b.data(Qt::DisplayRole).toString(), QStringLiteral("b (see above)"));
  QCOMPARE(b.data(kRoutineRole).toString(), QStringLiteral("b"));
  QVERIFY(b.data(kShownAboveRole).toBool());
}

void FrmHierarchyTest::theWarningsAreListed() {
  Run(Project(kWarnedProgram), true);
  ShowWindow();

  auto* warnings = Child<QTreeWidget>("lvwWarnings");
  QStringList rows;
  for (int row = 0; row < warnings->topLevelItemCount(); ++row) {
    const QTreeWidgetItem* item = warnings->topLevelItem(row);
    rows << item->text(0) + '|' + item->text(1) + '|' + item->text(2);
  }
  QCOMPARE(rows, (QStringList{
                     "main.asm|3|condition UNKNOWN > 1 cannot be decided; both branches are read",
                     "main.asm|2|call of nowhere, which is defined nowhere",
                     "main.asm||no processor named; PIC18's 31 stack levels assumed"}));
  QCOMPARE(Child<QLabel>("lblWarnings")->text(), QStringLiteral("3 warnings"));
  // The tree goes on past them.
  QCOMPARE(TreeRows(), (QStringList{"mainline|0", "nowhere|1", "a|1"}));
}

void FrmHierarchyTest::aRepeatedWarningIsListedOnce() {
  // The flow analysis tells a warning once per line; the window folds whatever repeats it is
  // given.
  Run(Project("mainline\n\tcall\tnowhere\n\tbra\tmainline\n"), true, "18f452");
  QCOMPARE(result_.warnings.size(), std::size_t{1});
  result_.warnings.push_back(result_.warnings.front());
  result_.warnings.push_back(result_.warnings.front());
  ShowWindow();

  auto* warnings = Child<QTreeWidget>("lvwWarnings");
  QStringList rows;
  for (int row = 0; row < warnings->topLevelItemCount(); ++row) {
    rows << warnings->topLevelItem(row)->text(2);
    QCOMPARE(warnings->topLevelItem(row)->toolTip(2).isEmpty(), false);
  }
  QCOMPARE(rows.size(), 1);
  QVERIFY2(rows.front().endsWith(QStringLiteral("(3 times)")), qPrintable(rows.front()));
  QCOMPARE(Child<QLabel>("lblWarnings")->text(), QStringLiteral("3 warnings"));
}

void FrmHierarchyTest::theWarningsSortAndFilter_data() {
  QTest::addColumn<int>("column");  // the column head clicked, -1 for none
  QTest::addColumn<QString>("filter");
  QTest::addColumn<QStringList>("rows");  // line|kind of the rows shown, in order
  QTest::addColumn<QString>("count");
  const QStringList engine_order = {"3|condition", "2|target", "|processor"};
  QTest::newRow("as the engine tells") << -1 << "" << engine_order << "3 warnings";
  QTest::newRow("by line, as numbers")
      << 1 << "" << QStringList{"|processor", "2|target", "3|condition"} << "3 warnings";
  QTest::newRow("by kind") << 3 << "" << QStringList{"3|condition", "|processor", "2|target"}
                           << "3 warnings";
  QTest::newRow("by file: all in one") << 0 << "" << engine_order << "3 warnings";
  QTest::newRow("filter on the kind")
      << -1 << "PROCESSOR" << QStringList{"|processor"} << "1 of 3 warnings";
  QTest::newRow("filter on the text")
      << 1 << "nowhere" << QStringList{"2|target"} << "1 of 3 warnings";
  QTest::newRow("filter on the file") << -1 << "main.asm" << engine_order << "3 warnings";
  QTest::newRow("nothing holds it") << -1 << "xyz" << QStringList() << "0 of 3 warnings";
}

void FrmHierarchyTest::theWarningsSortAndFilter() {
  QFETCH(int, column);
  QFETCH(QString, filter);
  QFETCH(QStringList, rows);
  QFETCH(QString, count);
  Run(Project(kWarnedProgram), true);
  ShowWindow();
  auto* warnings = Child<QTreeWidget>("lvwWarnings");
  if (column >= 0) {
    const QHeaderView* header = warnings->header();
    QTest::mouseClick(
        header->viewport(), Qt::LeftButton, {},
        QPoint(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
               header->height() / 2));
  }
  QTest::keyClicks(Child<QLineEdit>("txtWarnings"), filter);

  QStringList shown;
  for (int row = 0; row < warnings->topLevelItemCount(); ++row) {
    const QTreeWidgetItem* item = warnings->topLevelItem(row);
    if (!item->isHidden()) shown << item->text(1) + '|' + item->text(3);
  }
  QCOMPARE(shown, rows);
  QCOMPARE(Child<QLabel>("lblWarnings")->text(), count);
}

void FrmHierarchyTest::theSourcePaneNumbersItsLines_data() {
  QTest::addColumn<int>("lines");
  QTest::addColumn<int>("digits");
  QTest::newRow("nine lines") << 9 << 1;
  QTest::newRow("a thousand lines") << 1000 << 4;
}

void FrmHierarchyTest::theSourcePaneNumbersItsLines() {
  QFETCH(int, lines);
  QFETCH(int, digits);
  const QString folder = Project(QByteArray("\tnop\n").repeated(lines - 1) + "\tend");
  SourcePane pane;
  pane.resize(400, 300);
  pane.show();
  pane.ShowLine(PathBytes(QDir(folder).filePath(QStringLiteral("main.asm"))), lines,
                PathBytes(folder));
  auto* text = pane.findChild<NumberedText*>(QStringLiteral("txtSource"));
  const int width = 8 + text->fontMetrics().horizontalAdvance(QLatin1Char('9')) * digits;
  QCOMPARE(text->NumbersWidth(), width);
  QCOMPARE(text->findChild<QWidget*>(QStringLiteral("lineNumbers"))->width(), width);
  // The text starts right of the numbers.
  QVERIFY(text->viewport()->geometry().left() >= width);
  QVERIFY(!text->findChild<QWidget*>(QStringLiteral("lineNumbers"))->grab().isNull());
}

void FrmHierarchyTest::theKeyboardReachesEveryPart() {
  if (!RunExample(QStringLiteral("stackcheck"), true)) QSKIP(kNoHeaders);
  ShowWindow();
  auto* tabs = Child<QTabWidget>("tabViews");
  auto* tree = Child<QTreeView>("tvwHierarchy");
  tabs->setCurrentIndex(1);

  QTest::keyClick(window_.get(), Qt::Key_F, Qt::ControlModifier);
  QCOMPARE(tabs->currentIndex(), 0);
  QCOMPARE(QApplication::focusWidget(), Child<QWidget>("txtFilter"));

  // A button's access key clicks it a moment later, as a mouse click would look.
  const QModelIndex mainline = tree->model()->index(0, kNameColumn);
  QTest::keyClick(window_.get(), Qt::Key_O, Qt::AltModifier);
  QTRY_VERIFY(!tree->isExpanded(mainline));
  QTest::keyClick(window_.get(), Qt::Key_X, Qt::AltModifier);
  QTRY_VERIFY(tree->isExpanded(mainline));
  // Below a level that opens only on a deepest chain.
  QVERIFY(tree->isExpanded(RowOf(QStringLiteral("acknowledge"))));

  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
  QVERIFY(!window_->isVisible());
}

void FrmHierarchyTest::theLinesAreThoseOfTheFileAsWritten() {
  // The update writes the block after the marker: everything below moves down.
  const QString folder = Project("; program hierarchy\n" + kWarnedProgram);
  Run(folder, true, "18f452", true);
  QCOMPARE(result_.outcome, RunOutcome::kUpdated);
  ShowWindow();
  const QList<QByteArray> written = ReadAll(folder + "/main.asm").split('\n');

  const QModelIndex a = RowOf(QStringLiteral("a"));
  const int line = a.siblingAtColumn(kLineColumn).data().toInt();
  QVERIFY(line > 0 && line <= written.size());
  QCOMPARE(written[line - 1], QByteArray("a"));
  const QTreeWidgetItem* warning = Child<QTreeWidget>("lvwWarnings")->topLevelItem(0);
  const int warned = warning->text(1).toInt();
  QVERIFY(warned > 0 && warned <= written.size());
  QCOMPARE(written[warned - 1], QByteArray("\tif UNKNOWN > 1"));
}

void FrmHierarchyTest::theCallersViewLeadsUpToTheEntryLabels_data() {
  QTest::addColumn<bool>("flow");
  QTest::addColumn<QString>("routine");
  QTest::addColumn<QStringList>("rows");  // text|level|line, in pre-order
  // Below the routine itself, each caller's line is that of its call or jump.
  QTest::newRow("flow: a call and a tail jump")
      << true << "c"
      << QStringList{"c|0|10",      "a|1|6", "mainline|2|2", "lopriisr|2|13", "b  (tail jump)|1|9",
                     "mainline|2|3"};
  QTest::newRow("flow: an entry label") << true << "mainline" << QStringList{"mainline|0|1"};
  QTest::newRow("classic: the tree's own calls")
      << false << "a" << QStringList{"a|0|", "mainline|1|", "lopriisr|1|"};
  QTest::newRow("recursion") << true << "a"
                             << QStringList{"a|0|4", "mainline|1|2", "b|1|8", "a  (loop)|2|5"};
}

void FrmHierarchyTest::theCallersViewLeadsUpToTheEntryLabels() {
  QFETCH(bool, flow);
  QFETCH(QString, routine);
  QFETCH(QStringList, rows);
  const QByteArray program =
      QByteArray(QTest::currentDataTag()) == "recursion"
          ? kRecursiveProgram
          : QByteArray(
                "mainline\n\tcall\ta\n\tcall\tb\n\tbra\tmainline\na\n\tcall\tc\n"
                "\treturn\nb\n\tgoto\tc\nc\n\treturn\nlopriisr\n\tcall\ta\n\tretfie\n");
  Run(Project(program), flow, "18f452");
  ShowWindow();
  auto* tree = Child<QTreeView>("tvwHierarchy");
  tree->setCurrentIndex(RowOf(routine));

  QStringList shown;
  std::function<void(const QTreeWidgetItem*, int)> collect = [&](const QTreeWidgetItem* item,
                                                                 int level) {
    shown << item->text(0) + '|' + QString::number(level) + '|' + item->text(2);
    for (int child = 0; child < item->childCount(); ++child) collect(item->child(child), level + 1);
  };
  auto* callers = Child<QTreeWidget>("twCallers");
  for (int row = 0; row < callers->topLevelItemCount(); ++row)
    collect(callers->topLevelItem(row), 0);
  QCOMPARE(shown, rows);

  // Enter on the first caller shows the line its row gives; F4 opens the editor there.
  QTreeWidgetItem* caller = callers->topLevelItem(0)->child(0);
  if (caller == nullptr || caller->text(2).isEmpty()) return;
  callers->setFocus();
  callers->setCurrentItem(caller);
  QTest::keyClick(callers, Qt::Key_Return);
  QCOMPARE(Child<QPlainTextEdit>("txtSource")->textCursor().blockNumber() + 1,
           caller->text(2).toInt());
  desktop_->WriteStore("[Config]\nEditorCommand=my-editor {line}\n");
  QVERIFY(window_->OpenInEditor());  // as F4 does
  QCOMPARE(desktop_->shell.commands.back().back(), caller->text(2).toStdString());
}

void FrmHierarchyTest::aRoutineOrAWarningLeadsToItsSource_data() {
  QTest::addColumn<QString>("example");  // "" for the program with warnings
  QTest::addColumn<bool>("flow");
  QTest::addColumn<QString>("routine");  // "" for the first warning
  QTest::addColumn<bool>("enter");       // Enter rather than a double-click
  QTest::addColumn<QString>("caption");
  QTest::addColumn<int>("line");
  // The flow analysis keeps the places; the classic analysis's are looked up in the files it
  // read, where a label that only starts with the name is another one.
  QTest::newRow("flow, double-click")
      << "stackcheck" << true << "log_start" << false << "main.asm, line 101" << 101;
  QTest::newRow("flow, Enter") << "stackcheck" << true << "dispatch" << true << "main.asm, line 55"
                               << 55;
  QTest::newRow("classic, double-click")
      << "blinky" << false << "delay_ms" << false << "main.asm, line 75" << 75;
  QTest::newRow("classic, Enter") << "blinky" << false << "mainline" << true << "main.asm, line 27"
                                  << 27;
  QTest::newRow("warning, double-click") << "" << true << "" << false << "main.asm, line 3" << 3;
  QTest::newRow("warning, Enter") << "" << true << "" << true << "main.asm, line 3" << 3;
}

void FrmHierarchyTest::aRoutineOrAWarningLeadsToItsSource() {
  QFETCH(QString, example);
  QFETCH(bool, flow);
  QFETCH(QString, routine);
  QFETCH(bool, enter);
  QFETCH(QString, caption);
  QFETCH(int, line);
  if (example.isEmpty()) {
    Run(Project(kWarnedProgram), flow);
  } else if (!RunExample(example, flow)) {
    QSKIP(kNoHeaders);
  }
  ShowWindow();
  QAbstractItemView* view = Child<QTreeView>("tvwHierarchy");
  QModelIndex row = RowOf(routine);
  if (routine.isEmpty()) {
    view = Child<QTreeWidget>("lvwWarnings");
    row = view->model()->index(0, 0);
  }
  QVERIFY(row.isValid());

  if (enter) {
    view->setFocus();
    view->setCurrentIndex(row);
    QTest::keyClick(view, Qt::Key_Return);
  } else {
    DoubleClick(view, row);
  }

  QCOMPARE(Child<QLabel>("lblSource")->text(), caption);
  auto* source = Child<QPlainTextEdit>("txtSource");
  QVERIFY(source->isReadOnly());
  QCOMPARE(source->textCursor().blockNumber() + 1, line);
  QCOMPARE(source->extraSelections().size(), 1);
  QCOMPARE(source->extraSelections().front().cursor.blockNumber() + 1, line);
  if (!routine.isEmpty()) QVERIFY(source->textCursor().block().text().startsWith(routine));
}

void FrmHierarchyTest::openInEditorRunsTheEditorCommand_data() {
  QTest::addColumn<QByteArray>("command");
  QTest::addColumn<QStringList>("started");  // {} where the system's program opens the file
  QTest::newRow("no command") << QByteArray() << QStringList();
  QTest::newRow("file and line") << QByteArray("my-editor --line {line} \"{file}\"")
                                 << QStringList{"my-editor", "--line", "101", "{file}"};
  QTest::newRow("joined") << QByteArray("code -g {file}:{line}")
                          << QStringList{"code", "-g", "{file}:101"};
}

void FrmHierarchyTest::openInEditorRunsTheEditorCommand() {
  QFETCH(QByteArray, command);
  QFETCH(QStringList, started);
  if (!command.isEmpty()) desktop_->WriteStore("[Config]\nEditorCommand=" + command + "\n");
  if (!RunExample(QStringLiteral("stackcheck"), true)) QSKIP(kNoHeaders);
  ShowWindow();
  auto* tree = Child<QTreeView>("tvwHierarchy");
  tree->setFocus();
  tree->setCurrentIndex(RowOf(QStringLiteral("log_start")));

  QTest::keyClick(tree, Qt::Key_F4);

  const std::string file = JoinPath(FolderOf(chosen_path_), "main.asm");
  QTRY_COMPARE(Child<QLabel>("lblSource")->text(), QStringLiteral("main.asm, line 101"));
  if (started.isEmpty()) {
    QCOMPARE(desktop_->shell.opened, std::vector<std::string>{file});
    QVERIFY(desktop_->shell.commands.empty());
    return;
  }
  QVERIFY(desktop_->shell.opened.empty());
  QCOMPARE(desktop_->shell.commands.size(), 1u);
  QStringList words;
  for (const std::string& word : desktop_->shell.commands.front()) {
    words << QString::fromLocal8Bit(word).replace(QString::fromLocal8Bit(file), "{file}");
  }
  QCOMPARE(words, started);
}

void FrmHierarchyTest::withoutAnEditorOrAProgramForTheFileTheMessageSaysHowToNameOne() {
  if (!RunExample(QStringLiteral("stackcheck"), true)) QSKIP(kNoHeaders);
  desktop_->shell.open_code = kShellNoAssociation;  // no EditorCommand, no xdg-open
  ShowWindow();
  auto* tree = Child<QTreeView>("tvwHierarchy");
  tree->setFocus();
  tree->setCurrentIndex(RowOf(QStringLiteral("log_start")));
  SeenMessage seen;
  AnswerNextMessage(seen);

  QVERIFY(!window_->OpenInEditor());  // as F4 does

  QVERIFY(seen.shown);
  QCOMPARE(seen.icon, QMessageBox::Warning);
  QVERIFY2(!seen.text.contains(QStringLiteral("email")), qPrintable(seen.text));
  QVERIFY2(seen.text.contains(QStringLiteral("EditorCommand")), qPrintable(seen.text));
  QVERIFY2(seen.text.contains(QStringLiteral("main.asm")), qPrintable(seen.text));
  QVERIFY2(seen.text.contains(QDir::toNativeSeparators(desktop_->store_file)),
           qPrintable(seen.text));
}

void FrmHierarchyTest::copyPutsTheTreeTextOnTheClipboard() {
  if (!RunExample(QStringLiteral("stackcheck"), true)) QSKIP(kNoHeaders);
  ShowWindow();

  QTest::mouseClick(Child<QPushButton>("cmdCopy"), Qt::LeftButton);

  QCOMPARE(clipboard_.text, HierarchyText(result_.hierarchy, kTextLineEnd));
  QVERIFY(clipboard_.text.find("; Stack: mainline 4") != std::string::npos);
  QCOMPARE(Child<QLabel>("lblResult")->text(),
           QStringLiteral("Copied the tree text, 17 lines, to the clipboard"));
}

void FrmHierarchyTest::aRefusedCopyIsTold() {
  Run(Project(kDeepProgram), false);
  ShowWindow();
  clipboard_.refuse = true;
  SeenMessage seen;
  AnswerNextMessage(seen);

  QVERIFY(!window_->Copy());

  QVERIFY(seen.shown);
  QCOMPARE(seen.icon, QMessageBox::Warning);
  QVERIFY(seen.text.contains(QStringLiteral("clipboard")));
}

void FrmHierarchyTest::savingWritesEachFormat_data() {
  QTest::addColumn<ExportFormat>("format");
  QTest::newRow("tree text") << ExportFormat::kTree;
  QTest::newRow("JSON") << ExportFormat::kJson;
  QTest::newRow("DOT") << ExportFormat::kDot;
  QTest::newRow("SVG") << ExportFormat::kSvg;
}

void FrmHierarchyTest::savingWritesEachFormat() {
  QFETCH(ExportFormat, format);
  if (!RunExample(QStringLiteral("stackcheck"), true)) QSKIP(kNoHeaders);
  ShowWindow();

  const QString path = Saved(format);

  QVERIFY(!path.isEmpty());
  const QByteArray bytes = ReadAll(path);
  switch (format) {
    case ExportFormat::kTree:
      QCOMPARE(bytes.toStdString(), HierarchyText(result_.hierarchy, kTextLineEnd));
      break;
    case ExportFormat::kJson: {
      QJsonParseError error;
      const QJsonObject json = QJsonDocument::fromJson(bytes, &error).object();
      QCOMPARE(error.error, QJsonParseError::NoError);
      QCOMPARE(json["analysis"].toString(), QStringLiteral("flow"));
      QCOMPARE(json["processor"].toString(), QStringLiteral("PIC18F452"));
      QCOMPARE(json["worst_case"].toObject()["depth"].toInt(), 8);
      QCOMPARE(json["routines"].toArray().size(), 11);
      QCOMPARE(json["hierarchy"].toArray().size(), 16);
      break;
    }
    case ExportFormat::kDot:
      QVERIFY(bytes.startsWith("digraph program {\n"));
      {
        // Nodes are known by their place; the names are their labels.
        const QString dot = QString::fromUtf8(bytes);
        const auto node = [&dot](const QString& name) {
          return QRegularExpression(QStringLiteral("  (n[0-9]+) \\[label=\"") + name +
                                    QStringLiteral("\\\\n"))
              .match(dot)
              .captured(1);
        };
        QVERIFY(!node(QStringLiteral("dispatch")).isEmpty());
        QVERIFY(dot.contains(node(QStringLiteral("dispatch")) + QStringLiteral(" -> ") +
                             node(QStringLiteral("acknowledge")) +
                             QStringLiteral(" [style=dashed];")));
      }
      break;
    case ExportFormat::kSvg:
      QCOMPARE(SvgNodes(bytes), 11);
      break;
  }
  // Only the new file is there: no temporary file is left beside it.
  QCOMPARE(QDir(desktop_->folder.path()).entryList({QStringLiteral("saved*")}, QDir::Files),
           QStringList{QStringLiteral("saved.out")});
}

void FrmHierarchyTest::saveAsTakesTheFormatOfTheChosenType_data() {
  QTest::addColumn<QString>("typed");
  QTest::addColumn<QString>("written");
  QTest::addColumn<QString>("said");
  // The type list shows JSON in each case.
  QTest::newRow("no extension: the type chosen") << "calls"
                                                 << "calls.json"
                                                 << "Saved calls.json as JSON";
  QTest::newRow("an extension: its own type") << "calls.svg"
                                              << "calls.svg"
                                              << "Saved calls.svg as SVG picture";
  QTest::newRow("in any letter case") << "calls.GV"
                                      << "calls.GV"
                                      << "Saved calls.GV as Graphviz graph";
  QTest::newRow("an extension no type has") << "calls.out"
                                            << "calls.out"
                                            << "Saved calls.out as JSON";
}

void FrmHierarchyTest::saveAsTakesTheFormatOfTheChosenType() {
  QFETCH(QString, typed);
  QFETCH(QString, written);
  QFETCH(QString, said);
  if (!RunExample(QStringLiteral("stackcheck"), true)) QSKIP(kNoHeaders);
  ShowWindow();
  const QString path = desktop_->folder.filePath(typed);
  OnNextModal([&path](QWidget* modal) {
    auto* dialog = qobject_cast<QFileDialog*>(modal);
    if (dialog == nullptr) return;
    // As a user picks the type: the dialog's own list, by the keyboard.
    auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    types->setFocus();
    QTest::keyClick(types, Qt::Key_Down);
    QCOMPARE(dialog->selectedNameFilter(), QStringLiteral("JSON (*.json)"));
    dialog->selectFile(path);
    static_cast<QDialog*>(dialog)->accept();  // QFileDialog's own is protected
  });

  QTest::mouseClick(Child<QPushButton>("cmdSaveAs"), Qt::LeftButton);

  const QByteArray bytes = ReadAll(desktop_->folder.filePath(written));
  if (written.endsWith(QStringLiteral(".svg"))) {
    QVERIFY(SvgNodes(bytes) > 0);
  } else if (written.endsWith(QStringLiteral(".GV"))) {
    QVERIFY(bytes.startsWith("digraph"));
  } else {
    QCOMPARE(QJsonDocument::fromJson(bytes).object()["analysis"].toString(),
             QStringLiteral("flow"));
  }
  if (written != typed) QVERIFY(!QFile::exists(path));
  QCOMPARE(Child<QLabel>("lblResult")->text(), said);
}

void FrmHierarchyTest::aFailedSaveIsToldAndLeavesNothing() {
  Run(Project(kDeepProgram), false);
  ShowWindow();
  const QString path = desktop_->folder.filePath(QStringLiteral("gone/calls.txt"));
  SeenMessage seen;
  AnswerNextMessage(seen);

  QVERIFY(!window_->SaveAs(path, ExportFormat::kTree));

  QVERIFY(seen.shown);
  QCOMPARE(seen.icon, QMessageBox::Warning);
  QVERIFY2(seen.text.startsWith(QDir::toNativeSeparators(path) + " was not saved: "),
           qPrintable(seen.text));
  QVERIFY(!QFile::exists(path));
}

void FrmHierarchyTest::theSourceIsNeverSavedOver() {
  const QString folder = Project(kDeepProgram);
  Run(folder, false);
  ShowWindow();
  SeenMessage seen;
  AnswerNextMessage(seen);

  QVERIFY(!window_->SaveAs(QDir(folder).filePath(QStringLiteral("main.asm")), ExportFormat::kTree));

  QVERIFY(seen.shown);
  QCOMPARE(ReadAll(QDir(folder).filePath(QStringLiteral("main.asm"))), kDeepProgram);
}

void FrmHierarchyTest::theGraphHasOneNodePerReachableRoutine_data() {
  QTest::addColumn<QString>("example");
  QTest::addColumn<bool>("flow");
  QTest::addColumn<int>("routines");
  QTest::newRow("blinky, classic") << "blinky" << false << 12;
  QTest::newRow("stackcheck, flow") << "stackcheck" << true << 11;
}

void FrmHierarchyTest::theGraphHasOneNodePerReachableRoutine() {
  QFETCH(QString, example);
  QFETCH(bool, flow);
  QFETCH(int, routines);
  if (!RunExample(example, flow)) QSKIP(kNoHeaders);
  ShowWindow();
  auto* graph = Child<GraphTab>("graph");

  Child<QTabWidget>("tabViews")->setCurrentWidget(graph);

  QCOMPARE(Child<QLabel>("lblGraph")->text(), QStringLiteral("%1 routines").arg(routines));
  QCOMPARE(SvgNodes(QByteArray::fromStdString(graph->Svg())), routines);
  QVERIFY(!Child<GraphView>("gvwGraph")->scene()->items().isEmpty());
}

void FrmHierarchyTest::theGraphFollowsTheDepthAndRootLimits() {
  if (!RunExample(QStringLiteral("stackcheck"), true)) QSKIP(kNoHeaders);
  ShowWindow();
  auto* graph = Child<GraphTab>("graph");
  Child<QTabWidget>("tabViews")->setCurrentWidget(graph);
  auto* roots = Child<QComboBox>("cboRoot");

  Child<QSpinBox>("spnDepth")->setValue(1);
  QCOMPARE(SvgNodes(QByteArray::fromStdString(graph->Svg())), 7);
  Child<QSpinBox>("spnDepth")->setValue(0);
  roots->setCurrentIndex(roots->findText(QStringLiteral("lopriisr")));
  QCOMPARE(SvgNodes(QByteArray::fromStdString(graph->Svg())), 3);
  QCOMPARE(Child<QLabel>("lblGraph")->text(), QStringLiteral("3 routines"));

  // The next run keeps the chosen root.
  window_->SetRun(result_, chosen_path_);
  QCOMPARE(roots->currentText(), QStringLiteral("lopriisr"));
  QCOMPARE(SvgNodes(QByteArray::fromStdString(graph->Svg())), 3);
}

void FrmHierarchyTest::theWheelZoomsAndCtrl0Fits() {
  if (!RunExample(QStringLiteral("stackcheck"), true)) QSKIP(kNoHeaders);
  ShowWindow();
  Child<QTabWidget>("tabViews")->setCurrentWidget(Child<GraphTab>("graph"));
  auto* view = Child<GraphView>("gvwGraph");
  const double first = view->Zoom();
  QVERIFY(first > 0 && first <= 1);

  const QPointF center = view->viewport()->rect().center();
  QWheelEvent wheel(center, view->viewport()->mapToGlobal(center), QPoint(), QPoint(0, 240),
                    Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(view->viewport(), &wheel);
  QVERIFY2(view->Zoom() > first * 1.3, qPrintable(QString::number(view->Zoom())));

  // Ctrl+0 shows it whole, even where the first view, to be read, does not.
  QTest::keyClick(window_.get(), Qt::Key_0, Qt::ControlModifier);
  QVERIFY(view->Zoom() <= first);
  const QRectF whole = view->sceneRect();
  QVERIFY(whole.width() * view->Zoom() <= view->viewport()->width() + 1);
  QVERIFY(whole.height() * view->Zoom() <= view->viewport()->height() + 1);
}

void FrmHierarchyTest::theGraphReadsAtFirstSight() {
  // Wide and shallow: one routine calling forty, one of which calls one more.
  QByteArray source = "mainline\n";
  for (int i = 0; i < 40; ++i) source += "\tcall\troutine_" + QByteArray::number(i) + "\n";
  source += "\tgoto\tmainline\n";
  for (int i = 0; i < 40; ++i) {
    source +=
        "routine_" + QByteArray::number(i) + "\n" + (i == 7 ? "\tcall\tdeep\n" : "") + "\treturn\n";
  }
  source += "deep\n\treturn\n";
  Run(Project(source), true, "18f452");
  ShowWindow();
  auto* graph = Child<GraphTab>("graph");
  Child<QTabWidget>("tabViews")->setCurrentWidget(graph);
  auto* view = Child<GraphView>("gvwGraph");

  QVERIFY2(view->Zoom() >= view->ReadableZoom() * 0.999, qPrintable(QString::number(view->Zoom())));
  const QByteArray svg = QByteArray::fromStdString(graph->Svg());
  const QRectF picture = QSvgRenderer(svg).viewBoxF();
  QVERIFY2(picture.width() < picture.height(), "laid out from left to right");
  QVERIFY(svg.contains("#ffe082"));  // the deepest chain
  QVERIFY(!Child<QLabel>("lblLegend")->text().isEmpty());

  // Any routine may be the root.
  auto* roots = Child<QComboBox>("cboRoot");
  const int routine_7 = roots->findData(QStringLiteral("routine_7"));
  QVERIFY(routine_7 > 0);
  roots->setCurrentIndex(routine_7);
  const std::string dot = graph->Dot();
  QVERIFY(dot.find("[label=\"deep\\n") != std::string::npos);
  QVERIFY(dot.find("mainline") == std::string::npos);
}

void FrmHierarchyTest::clickingANodeChoosesItsRoutineInTheTree() {
  Run(Project(kDeepProgram), true, "18f452");
  ShowWindow();
  Child<QTabWidget>("tabViews")->setCurrentWidget(Child<GraphTab>("graph"));
  auto* view = Child<GraphView>("gvwGraph");
  QSignalSpy clicked(Child<GraphTab>("graph"), &GraphTab::RoutineClicked);

  // Across the picture until a click lands on a node.
  for (int y = 5; y < view->viewport()->height() && clicked.isEmpty(); y += 6) {
    for (int x = 5; x < view->viewport()->width() && clicked.isEmpty(); x += 6) {
      QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, QPoint(x, y));
    }
  }

  QCOMPARE(clicked.size(), 1);
  const QString name = clicked.front().front().toString();
  QVERIFY((QStringList{"mainline", "a", "b", "c"}).contains(name));
  QCOMPARE(Child<QTreeView>("tvwHierarchy")->currentIndex().data(kRoutineRole).toString(), name);
}

void FrmHierarchyTest::withoutARunThereIsNothingToCopy() {
  window_->Open();

  QCOMPARE(window_->windowTitle(), QStringLiteral("Hierarchy"));
  QVERIFY(Child<QLabel>("lblStack")->text().startsWith(QStringLiteral("No run yet")));
  QVERIFY(!Child<QPushButton>("cmdCopy")->isEnabled());
  QVERIFY(!Child<QPushButton>("cmdSaveAs")->isEnabled());
  QCOMPARE(TreeRows(), QStringList());
}

void FrmHierarchyTest::aRunWithoutAHierarchySaysWhy() {
  Run(Project("start\tcall\ta\n\tbra\tstart\na\treturn\n"), false);
  ShowWindow();

  QCOMPARE(Child<QLabel>("lblStack")->text(),
           QStringLiteral("The main label was not found: no hierarchy."));
  QCOMPARE(Child<QLabel>("lblStack")->palette().color(QPalette::WindowText), kAlertText);
  QCOMPARE(TreeRows(), QStringList());
  QVERIFY(!Child<QPushButton>("cmdCopy")->isEnabled());
  QVERIFY(!Child<QPushButton>("cmdSaveAs")->isEnabled());
}

void FrmHierarchyTest::theMainWindowOpensItAndItFollowsEachRun() {
  window_.reset();
  const QString folder = Project("mainline\tcall\tinit\n\tbra\tmainline\ninit\treturn\n");
  frmMain main(desktop_->Services());
  QVERIFY(main.Load(folder));
  main.show();
  QVERIFY(QTest::qWaitForWindowActive(&main));
  auto* view = main.findChild<QMenu*>(QStringLiteral("ViewMenu"));
  QCOMPARE(view->title(), QStringLiteral("&View"));
  QCOMPARE(main.menuBar()->actions().indexOf(view->menuAction()), 1);
  auto* item = main.findChild<QAction*>(QStringLiteral("HierarchyMenu"));
  QCOMPARE(item->text(), QStringLiteral("&Hierarchy"));
  QCOMPARE(item->shortcut(), QKeySequence(QStringLiteral("Ctrl+H")));
  auto* files = main.findChild<QListWidget*>(QStringLiteral("filASM"));
  DoubleClickItem(files, QStringLiteral("main.asm"));

  QTest::keyClick(&main, Qt::Key_H, Qt::ControlModifier);

  auto* result = main.findChild<frmHierarchy*>();
  QVERIFY(result->isVisible());
  QVERIFY(!result->isModal());
  // Beside the main window, not over it.
  QVERIFY(!result->frameGeometry().intersects(main.frameGeometry()));
  QCOMPARE(result->windowTitle(), QStringLiteral("main.asm - Hierarchy"));
  auto* tree = result->findChild<QTreeView*>(QStringLiteral("tvwHierarchy"));
  QCOMPARE(Rows(*tree->model()), (QStringList{"mainline|0", "init|1"}));

  WriteFile(folder, QStringLiteral("main.asm"),
            "mainline\tcall\tsetup\n\tbra\tmainline\nsetup\treturn\n");
  DoubleClickItem(files, QStringLiteral("main.asm"));
  QCOMPARE(Rows(*tree->model()), (QStringList{"mainline|0", "setup|1"}));

  // Closing the program keeps the result window's size and place.
  main.close();
  QVERIFY(!result->isVisible());
  QVERIFY(!desktop_->settings.ReadHierarchyWindow().isEmpty());
}

void FrmHierarchyTest::itsSizeAndPlaceAreKept() {
  window_->Open();
  QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
  window_->resize(500, 440);
  QTRY_COMPARE(window_->size(), QSize(500, 440));
  window_->close();
  QSettings store(desktop_->store_file, QSettings::IniFormat);
  QVERIFY(store.contains(QStringLiteral("Config/HierarchyWindow")));

  frmHierarchy again(desktop_->settings, clipboard_, desktop_->shell);
  QCOMPARE(again.size(), QSize(760, 620));
  again.Open();
  QVERIFY(QTest::qWaitForWindowExposed(&again));
  QCOMPARE(again.size(), QSize(500, 440));
}

}  // namespace plindo

QTEST_MAIN(plindo::FrmHierarchyTest)
#include "frm_hierarchy_test.moc"
