#include "ui/frm_hierarchy.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMenuBar>
#include <QRegularExpression>
#include <QSettings>
#include <QTest>
#include <QWheelEvent>
#include <QXmlStreamReader>
#include <functional>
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

/// Every row below `parent` in pre-order, as "name|level", with `columns` more of its cells.
void CollectRows(const QAbstractItemModel& model, const QModelIndex& parent, int columns,
                 QStringList& rows) {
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

QStringList Rows(const QAbstractItemModel& model, int columns = 0) {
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
  void recursionIsMarked();
  void theFilterKeepsMatchesAndTheirCallers();
  void theStackLineIsRedOverTheLimit_data();
  void theStackLineIsRedOverTheLimit();
  void theWarningsAreListed();
  void copyPutsTheTreeTextOnTheClipboard();
  void aRefusedCopyIsTold();
  void savingWritesEachFormat_data();
  void savingWritesEachFormat();
  void saveAsTakesTheFormatOfTheChosenType();
  void aFailedSaveIsToldAndLeavesNothing();
  void theSourceIsNeverSavedOver();
  void theGraphHasOneNodePerReachableRoutine_data();
  void theGraphHasOneNodePerReachableRoutine();
  void theGraphFollowsTheDepthAndRootLimits();
  void theWheelZoomsAndCtrl0Fits();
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
  void Run(const QString& folder, bool flow, const std::string& processor = "");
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

  std::unique_ptr<TestDesktop> desktop_;
  MemoryClipboard clipboard_;
  std::unique_ptr<frmHierarchy> window_;
  RunResult result_;
  std::string chosen_path_;
};

void FrmHierarchyTest::init() {
  desktop_ = std::make_unique<TestDesktop>();
  clipboard_ = MemoryClipboard();
  window_ = std::make_unique<frmHierarchy>(desktop_->settings, clipboard_);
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

void FrmHierarchyTest::Run(const QString& folder, bool flow, const std::string& processor) {
  Settings settings;
  settings.bAutoUpdate = false;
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

void FrmHierarchyTest::theStackLineIsRedOverTheLimit_data() {
  QTest::addColumn<QByteArray>("source");
  QTest::addColumn<QString>("processor");
  QTest::addColumn<QString>("line");
  QTest::addColumn<bool>("red");
  QTest::newRow("within the limit") << kDeepProgram << "18f452"
                                    << "Stack: mainline 3; worst case 3 of 31 (PIC18F452)" << false;
  QTest::newRow("over a baseline part's two levels")
      << kDeepProgram << "10f200"
      << "Stack: mainline 3; worst case 3 of 2 (PIC10F200): over the limit" << true;
  QTest::newRow("unbounded")
      << kRecursiveProgram << "18f452"
      << "Stack: mainline unbounded; worst case unbounded (recursion through a, b) of 31 "
         "(PIC18F452): over the limit"
      << true;
}

void FrmHierarchyTest::theStackLineIsRedOverTheLimit() {
  QFETCH(QByteArray, source);
  QFETCH(QString, processor);
  QFETCH(QString, line);
  QFETCH(bool, red);
  Run(Project(source), true, processor.toStdString());

  ShowWindow();

  auto* stack = Child<QLabel>("lblStack");
  QCOMPARE(stack->text(), line);
  QCOMPARE(stack->palette().color(QPalette::WindowText) == kAlertText, red);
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

void FrmHierarchyTest::copyPutsTheTreeTextOnTheClipboard() {
  if (!RunExample(QStringLiteral("stackcheck"), true)) QSKIP(kNoHeaders);
  ShowWindow();

  QTest::mouseClick(Child<QPushButton>("cmdCopy"), Qt::LeftButton);

  QCOMPARE(clipboard_.text, HierarchyText(result_.hierarchy, kTextLineEnd));
  QVERIFY(clipboard_.text.find("; Stack: mainline 4") != std::string::npos);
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

void FrmHierarchyTest::saveAsTakesTheFormatOfTheChosenType() {
  if (!RunExample(QStringLiteral("stackcheck"), true)) QSKIP(kNoHeaders);
  ShowWindow();
  const QString path = desktop_->folder.filePath(QStringLiteral("calls"));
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

  const QJsonDocument json = QJsonDocument::fromJson(ReadAll(path + QStringLiteral(".json")));
  QCOMPARE(json.object()["analysis"].toString(), QStringLiteral("flow"));
  QVERIFY(!QFile::exists(path));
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
  const double fitted = view->Zoom();
  QVERIFY(fitted > 0 && fitted <= 1);

  const QPointF center = view->viewport()->rect().center();
  QWheelEvent wheel(center, view->viewport()->mapToGlobal(center), QPoint(), QPoint(0, 240),
                    Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(view->viewport(), &wheel);
  QVERIFY2(view->Zoom() > fitted * 1.3, qPrintable(QString::number(view->Zoom())));

  QTest::keyClick(window_.get(), Qt::Key_0, Qt::ControlModifier);
  QCOMPARE(view->Zoom(), fitted);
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
  window_->resize(500, 380);
  QTRY_COMPARE(window_->size(), QSize(500, 380));
  window_->close();
  QSettings store(desktop_->store_file, QSettings::IniFormat);
  QVERIFY(store.contains(QStringLiteral("Config/HierarchyWindow")));

  frmHierarchy again(desktop_->settings, clipboard_);
  QCOMPARE(again.size(), QSize(760, 620));
  again.Open();
  QVERIFY(QTest::qWaitForWindowExposed(&again));
  QCOMPARE(again.size(), QSize(500, 380));
}

}  // namespace plindo

QTEST_MAIN(plindo::FrmHierarchyTest)
#include "frm_hierarchy_test.moc"
