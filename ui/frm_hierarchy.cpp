/*
 * Shows one run's result in a separate window: a filterable call tree, a graph, a callers list, a
 * source pane and a deduplicated warnings list, with copy, save and editor buttons. SetRun stores
 * the result and derives view_ from it; Refresh then rebuilds every view from result_ and view_,
 * either at once when the window is visible or later from showEvent, tracked by stale_. The tree
 * reads model_ through the filtering proxy filtered_, so row indexes in the tree belong to the
 * proxy. Rows, callers and warnings each resolve to a SourcePlace, which ShowSource puts in the
 * source pane and OpenInEditor passes to an editor command or the shell.
 */
#include "ui/frm_hierarchy.h"

#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QProcess>
#include <QScreen>
#include <QShortcut>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <algorithm>
#include <map>
#include <tuple>
#include <unordered_set>
#include <vector>

#include "engine/common/line_ends.h"
#include "engine/common/text.h"
#include "engine/common/worst_case.h"
#include "engine/output/hierarchy_text.h"
#include "engine/output/json_output.h"
#include "ui/callers_tree.h"
#include "ui/external_launch.h"
#include "ui/hierarchy_model.h"
#include "ui/latin1.h"
#include "ui/message_box.h"
#include "ui/shown_path.h"

namespace plindo {
namespace {

// The warnings' columns; the Line column's number and the times a row stands for, in its data.
enum WarningColumn { kWarningFile, kWarningLine, kWarningText, kWarningKind };
// Kept in the Warning column of each row: how many identical warnings the row stands for, summed
// by FilterWarnings.
constexpr int kTimesRole = Qt::UserRole + 1;
// What the warnings' filter looks in.
constexpr int kFilteredColumns[] = {kWarningFile, kWarningText, kWarningKind};

/// A row of the warnings list, sorted by its line as a number in the Line column.
class WarningRow : public QTreeWidgetItem {
 public:
  using QTreeWidgetItem::QTreeWidgetItem;
  // Only the Line column compares numerically, from the number kept in its data; a row whose Line
  // text is blank still sorts by its stored number, so 2 comes before 10 instead of after it.
  bool operator<(const QTreeWidgetItem& other) const override {
    if (treeWidget()->sortColumn() != kWarningLine) return QTreeWidgetItem::operator<(other);
    return data(kWarningLine, Qt::UserRole).toLongLong() <
           other.data(kWarningLine, Qt::UserRole).toLongLong();
  }
};

constexpr char kTitle[] = "Hierarchy";
const QSize kDefaultSize(760, 620);

/// Calls `act` with the proxy index of every row below `parent` that is on a deepest path.
template <typename Act>
void ForEachOnDeepestPath(const QAbstractItemModel& model, const QModelIndex& parent, Act act) {
  // Walks depth first but descends only through rows flagged as on a deepest path, so the walk
  // follows the highlighted chains and skips whole branches off them.
  for (int row = 0; row < model.rowCount(parent); ++row) {
    const QModelIndex index = model.index(row, kNameColumn, parent);
    if (!index.data(kDeepestPathRole).toBool()) continue;
    act(index);
    ForEachOnDeepestPath(model, index, act);
  }
}

}  // namespace

frmHierarchy::frmHierarchy(SettingsStore& settings, Clipboard& clipboard, Shell& shell,
                           QWidget* parent)
    : QWidget(parent, Qt::Window), settings_(settings), clipboard_(clipboard), shell_(shell) {
  setObjectName(QStringLiteral("frmHierarchy"));
  setWindowTitle(QString::fromLatin1(kTitle));
  lblStack = new QLabel(this);
  lblStack->setObjectName(QStringLiteral("lblStack"));
  lblStack->setWordWrap(true);
  lblStack->setTextInteractionFlags(Qt::TextSelectableByMouse);
  QFont bold = lblStack->font();
  bold.setBold(true);
  lblStack->setFont(bold);
  tabViews = new QTabWidget(this);
  tabViews->setObjectName(QStringLiteral("tabViews"));
  tabViews->addTab(BuildTreeTab(), QStringLiteral("&Tree"));
  // The graph tab reports clicks by routine name, which SelectRoutine looks up in the tree.
  graph = new GraphTab(this);
  graph->setObjectName(QStringLiteral("graph"));
  tabViews->addTab(graph, QStringLiteral("&Graph"));
  connect(graph, &GraphTab::RoutineClicked, this, &frmHierarchy::SelectRoutine);
  tabViews->addTab(BuildCallersTab(), QStringLiteral("Ca&llers"));
  // Each change of the tree's current row refills the Callers tab for that routine.
  connect(tvwHierarchy->selectionModel(), &QItemSelectionModel::currentChanged, this,
          &frmHierarchy::ShowCallers);
  splResult = new QSplitter(Qt::Vertical, this);
  splResult->setObjectName(QStringLiteral("splResult"));
  srcView = new SourcePane(this);
  srcView->setObjectName(QStringLiteral("srcView"));
  splResult->addWidget(tabViews);
  splResult->addWidget(srcView);
  splResult->addWidget(BuildWarnings());
  // Vertical space is shared 4 : 2 : 1 among the views, the source pane and the warnings.
  splResult->setStretchFactor(0, 4);
  splResult->setStretchFactor(1, 2);
  splResult->setStretchFactor(2, 1);
  // No pane can be dragged shut, so the warnings and source stay reachable.
  splResult->setChildrenCollapsible(false);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(lblStack);
  layout->addWidget(splResult, 1);
  layout->addLayout(BuildButtons());
  auto* fit = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_0), this);
  connect(fit, &QShortcut::activated, graph, &GraphTab::FitToView);
  auto* find = new QShortcut(QKeySequence::Find, this);
  // The filter box sits on the Tree tab, so that tab is brought up before it takes focus.
  connect(find, &QShortcut::activated, this, [this] {
    tabViews->setCurrentIndex(0);
    txtFilter->setFocus(Qt::ShortcutFocusReason);
    txtFilter->selectAll();
  });
  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  connect(escape, &QShortcut::activated, this, &QWidget::close);
  resize(kDefaultSize);
  // Fills every view at once, so the window shows the no-run state before any SetRun.
  Refresh();
}

QWidget* frmHierarchy::BuildTreeTab() {
  auto* tab = new QWidget(this);
  txtFilter = new QLineEdit(tab);
  txtFilter->setObjectName(QStringLiteral("txtFilter"));
  txtFilter->setPlaceholderText(QStringLiteral("Filter routines by name"));
  txtFilter->setClearButtonEnabled(true);
  // The proxy must have its source before the tree is given the proxy as its model.
  filtered_.setSourceModel(&model_);
  tvwHierarchy = new QTreeView(tab);
  tvwHierarchy->setObjectName(QStringLiteral("tvwHierarchy"));
  tvwHierarchy->setModel(&filtered_);
  tvwHierarchy->setUniformRowHeights(true);
  tvwHierarchy->setAlternatingRowColors(true);
  // A double-click, as Enter, shows the source; the arrows open and close.
  tvwHierarchy->setExpandsOnDoubleClick(false);
  // Opening or closing a row changes which rows are in sight, and the columns are fitted to those
  // rows only.
  connect(tvwHierarchy, &QTreeView::expanded, this, &frmHierarchy::FitColumns);
  connect(tvwHierarchy, &QTreeView::collapsed, this, &frmHierarchy::FitColumns);
  connect(tvwHierarchy, &QTreeView::activated, this,
          [this](const QModelIndex& index) { ShowSource(PlaceOfRow(index)); });
  tvwHierarchy->header()->setStretchLastSection(false);
  // The columns fit the rows in sight: measuring a thousand rows for each fitting cost more
  // than opening the whole tree of a large program.
  tvwHierarchy->header()->setResizeContentsPrecision(0);
  // The File column takes the spare width, while FitColumns sizes the name, depth and line
  // columns.
  tvwHierarchy->header()->setSectionResizeMode(kFileColumn, QHeaderView::Stretch);
  connect(txtFilter, &QLineEdit::textChanged, this, &frmHierarchy::FilterChanged);
  auto* layout = new QVBoxLayout(tab);
  layout->addLayout(BuildFilterRow(tab));
  layout->addWidget(tvwHierarchy, 1);
  return tab;
}

QLayout* frmHierarchy::BuildFilterRow(QWidget* tab) {
  cmdExpandAll = new QPushButton(QStringLiteral("E&xpand All"), tab);
  cmdExpandAll->setObjectName(QStringLiteral("cmdExpandAll"));
  cmdCollapseAll = new QPushButton(QStringLiteral("C&ollapse All"), tab);
  cmdCollapseAll->setObjectName(QStringLiteral("cmdCollapseAll"));
  connect(cmdExpandAll, &QPushButton::clicked, this, [this] {
    ExpandAll();
    FitColumns();
  });
  connect(cmdCollapseAll, &QPushButton::clicked, this, [this] {
    // collapseAll tells of every row it closes; the columns are fitted once, here.
    const QSignalBlocker quiet(tvwHierarchy);
    tvwHierarchy->collapseAll();
    FitColumns();
  });
  lblMatches = new QLabel(tab);
  lblMatches->setObjectName(QStringLiteral("lblMatches"));
  auto* row = new QHBoxLayout;
  row->addWidget(txtFilter, 1);
  row->addWidget(lblMatches);
  row->addWidget(cmdExpandAll);
  row->addWidget(cmdCollapseAll);
  return row;
}

QWidget* frmHierarchy::BuildCallersTab() {
  twCallers = new QTreeWidget(this);
  twCallers->setObjectName(QStringLiteral("twCallers"));
  twCallers->setUniformRowHeights(true);
  twCallers->setHeaderLabels(
      {QStringLiteral("Routine and its callers"), QStringLiteral("File"), QStringLiteral("Line")});
  twCallers->setExpandsOnDoubleClick(false);
  // Activation (double-click or Enter) shows the caller row's place in the source pane.
  connect(twCallers, &QTreeWidget::itemActivated, this,
          [this](const QTreeWidgetItem* item) { ShowSource(PlaceOfCaller(*item)); });
  return twCallers;
}

// With no current row the routine name is empty, which fills the callers list for no routine.
void frmHierarchy::ShowCallers() {
  const QModelIndex current = tvwHierarchy->currentIndex();
  FillCallers(*twCallers, view_,
              current.isValid()
                  ? ToLatin1(current.siblingAtColumn(kNameColumn).data(kRoutineRole).toString())
                  : std::string());
  twCallers->resizeColumnToContents(0);
}

QWidget* frmHierarchy::BuildWarnings() {
  auto* box = new QWidget(this);
  lblWarnings = new QLabel(box);
  lblWarnings->setObjectName(QStringLiteral("lblWarnings"));
  lvwWarnings = new QTreeWidget(box);
  lvwWarnings->setObjectName(QStringLiteral("lvwWarnings"));
  lvwWarnings->setRootIsDecorated(false);
  lvwWarnings->setUniformRowHeights(true);
  lvwWarnings->setHeaderLabels({QStringLiteral("File"), QStringLiteral("Line"),
                                QStringLiteral("Warning"), QStringLiteral("Kind")});
  // The engine's order until a column head is clicked.
  lvwWarnings->header()->setSortIndicator(-1, Qt::AscendingOrder);
  lvwWarnings->setSortingEnabled(true);
  txtWarnings = new QLineEdit(box);
  txtWarnings->setObjectName(QStringLiteral("txtWarnings"));
  txtWarnings->setPlaceholderText(QStringLiteral("Filter warnings"));
  txtWarnings->setClearButtonEnabled(true);
  connect(txtWarnings, &QLineEdit::textChanged, this, &frmHierarchy::FilterWarnings);
  connect(lvwWarnings, &QTreeWidget::itemActivated, this,
          [this](const QTreeWidgetItem* item) { ShowSource(PlaceOfWarning(item)); });
  auto* layout = new QVBoxLayout(box);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* heading = new QHBoxLayout;
  heading->addWidget(lblWarnings, 1);
  heading->addWidget(txtWarnings, 1);
  layout->addLayout(heading);
  layout->addWidget(lvwWarnings, 1);
  return box;
}

QLayout* frmHierarchy::BuildButtons() {
  cmdCopy = new QPushButton(QStringLiteral("&Copy"), this);
  cmdCopy->setObjectName(QStringLiteral("cmdCopy"));
  cmdCopy->setToolTip(QStringLiteral("Copy the tree text to the clipboard"));
  cmdSaveAs = new QPushButton(QStringLiteral("&Save As..."), this);
  cmdSaveAs->setObjectName(QStringLiteral("cmdSaveAs"));
  cmdSaveAs->setToolTip(QStringLiteral("Save the tree text, JSON, DOT or an SVG picture"));
  cmdEditor = new QPushButton(QStringLiteral("Open in &Editor"), this);
  cmdEditor->setObjectName(QStringLiteral("cmdEditor"));
  cmdEditor->setToolTip(QStringLiteral("Open the source of the chosen routine or warning (F4)"));
  cmdEditor->setShortcut(QKeySequence(Qt::Key_F4));
  cmdClose = new QPushButton(QStringLiteral("Close"), this);
  cmdClose->setObjectName(QStringLiteral("cmdClose"));
  connect(cmdCopy, &QPushButton::clicked, this, &frmHierarchy::Copy);
  connect(cmdSaveAs, &QPushButton::clicked, this, &frmHierarchy::ChooseFileAndSave);
  connect(cmdEditor, &QPushButton::clicked, this, &frmHierarchy::OpenInEditor);
  connect(cmdClose, &QPushButton::clicked, this, &QWidget::close);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(cmdCopy);
  buttons->addWidget(cmdSaveAs);
  buttons->addWidget(cmdEditor);
  lblResult = new QLabel(this);
  lblResult->setObjectName(QStringLiteral("lblResult"));
  buttons->addWidget(lblResult, 1);
  buttons->addWidget(cmdClose);
  return buttons;
}

// Rebuilding is deferred while hidden: stale_ makes showEvent call Refresh when the window next
// appears.
void frmHierarchy::SetRun(RunResult result, std::string chosen_path) {
  // The filter stays for another run of the same file, and goes with a new file.
  if (chosen_path != chosen_path_) {
    // Blocked so clearing does not run FilterChanged against the old model before the new result
    // is stored.
    const QSignalBlocker quiet(txtFilter);
    txtFilter->clear();
  }
  result_ = std::move(result);
  chosen_path_ = std::move(chosen_path);
  // Without a hierarchy the view is empty, so the graph and callers show nothing from an older
  // run.
  view_ = HasHierarchy() ? ViewOf(result_.hierarchy, result_.processor, result_.flow, chosen_path_)
                         : CallGraphView();
  stale_ = true;
  if (isVisible()) Refresh();
}

// The saved geometry is read only the first time the window opens; later calls keep wherever the
// user left it.
void frmHierarchy::Open() {
  if (!placed_) {
    placed_ = true;
    if (!restoreGeometry(settings_.ReadHierarchyWindow())) PlaceBesideOwner();
  }
  // Clears only the minimized flag, so a maximized window stays maximized when brought back.
  setWindowState(windowState() & ~Qt::WindowMinimized);
  show();
  raise();
  activateWindow();
}

// Places the window beside its owner's frame on the owner's screen. Example: screen 0 to 1919,
// owner frame 100 to 899, width 760: right is 1020 and left is 100, wanted stays 760 and the
// window goes to x 900.
void frmHierarchy::PlaceBesideOwner() {
  const QWidget* owner = parentWidget() == nullptr ? nullptr : parentWidget()->window();
  if (owner == nullptr || owner->screen() == nullptr) return;
  const QRect room = owner->screen()->availableGeometry();
  const QRect beside = owner->frameGeometry();
  // To the right where there is room, else to the left; narrower rather than over the owner.
  const int right = room.right() - beside.right();
  const int left = beside.left() - room.left();
  // The width shrinks to the wider free side but never below the minimum size hint; with 219
  // pixels free on the right, 0 on the left and a hint of 400, wanted is 400.
  const int wanted = std::max(std::min(width(), std::max(right, left)), minimumSizeHint().width());
  resize(wanted, std::min(height(), room.height()));
  // Where it fits on neither side it goes to the right, past the screen's edge rather than
  // over the owner.
  const bool to_right = right >= left || wanted > left;
  move(to_right ? beside.right() + 1 : std::max(room.left(), beside.left() - wanted),
       std::clamp(beside.top(), room.top(), std::max(room.top(), room.bottom() - height())));
}

void frmHierarchy::showEvent(QShowEvent* event) {
  if (stale_) Refresh();
  QWidget::showEvent(event);
}

void frmHierarchy::closeEvent(QCloseEvent* event) {
  // Geometry is written only while the window is shown, so closing a hidden window leaves the
  // saved place as it was.
  if (isVisible()) settings_.WriteHierarchyWindow(saveGeometry());
  QWidget::closeEvent(event);
}

bool frmHierarchy::HasHierarchy() const {
  return result_.outcome == RunOutcome::kUpdated || result_.outcome == RunOutcome::kTextOut;
}

// stale_ is cleared first; the model is filled before FilterChanged so the filter and row
// expansion act on the new rows, and before ShowCallers so the current row is read from them.
void frmHierarchy::Refresh() {
  stale_ = false;
  const QString name = PathText(BareName(chosen_path_));
  setWindowTitle(name.isEmpty() ? QString::fromLatin1(kTitle)
                                : name + QStringLiteral(" - ") + QString::fromLatin1(kTitle));
  ShowStackLine();
  ShowWarnings();
  srcView->ShowNothing(QStringLiteral("Double-click a routine or a warning to see its source."));
  model_.Fill(HasHierarchy() ? result_.hierarchy : Hierarchy(), view_);
  FilterChanged(txtFilter->text());
  ShowCallers();
  graph->SetView(HasHierarchy() ? &view_ : nullptr);
  cmdCopy->setEnabled(HasHierarchy());
  cmdSaveAs->setEnabled(HasHierarchy());
}

// Picks the summary text and its color: alert for a failing stack verdict, for a missing main
// label, or for a failed run that had a file; caution when the verdict is only a lower bound.
void frmHierarchy::ShowStackLine() {
  QString text;
  bool alert = true;
  bool caution = false;
  switch (result_.outcome) {
    case RunOutcome::kUpdated:
    case RunOutcome::kTextOut:
      text = FromLatin1(view_.stack_line);
      alert = VerdictOf(view_.worst).Fails();
      caution = VerdictOf(view_.worst).state == StackState::kLowerBound;
      break;
    case RunOutcome::kMainNotFound:
      text = QStringLiteral("The main label was not found: no hierarchy.");
      break;
    case RunOutcome::kFailed:
      text = chosen_path_.empty()
                 ? QStringLiteral("No run yet: double-click a file in the main window.")
                 : QStringLiteral("The run failed: ") + FromLatin1(result_.failure.reason);
      // Before any run there is no file, so the prompt is shown in the normal color.
      alert = !chosen_path_.empty();
      break;
  }
  lblStack->setText(text);
  // The user's statements, each with the calls it was used for, beside the figure they give.
  QString tip = text;
  if (HasHierarchy()) {
    for (const Assumption& assumption : view_.worst.assumptions) {
      tip += QLatin1Char('\n') + FromLatin1(AssumptionLine(assumption));
    }
  }
  lblStack->setToolTip(tip);
  QPalette palette = lblStack->palette();
  palette.setColor(QPalette::WindowText, alert     ? kAlertText
                                         : caution ? kCautionText
                                                   : this->palette().color(QPalette::WindowText));
  lblStack->setPalette(palette);
}

// Rebuilds the warnings list, merging warnings with the same file, line and message into one row.
// Example: a message met three times at one line gives one row reading "message  (3 times)" with a
// count of 3; the kind shown is that of the first one met.
void frmHierarchy::ShowWarnings() {
  lvwWarnings->clear();
  const std::string folder = FolderOf(chosen_path_);
  // A warning met again (a macro expanded many times) is listed once, with its count.
  std::map<std::tuple<std::string, int64_t, std::string>, QTreeWidgetItem*> listed;
  // Rows are added unsorted, then put in the order the user chose.
  lvwWarnings->setSortingEnabled(false);
  for (std::size_t i = 0; i < result_.warnings.size(); ++i) {
    const Warning& warning = result_.warnings[i];
    // A new key default-constructs a null pointer in the map, which marks the warning as not yet
    // listed; the reference lets the new row be stored in place.
    QTreeWidgetItem*& item = listed[{warning.file, warning.line, warning.message}];
    if (item != nullptr) {
      const int times = item->data(kWarningText, kTimesRole).toInt() + 1;
      item->setData(kWarningText, kTimesRole, times);
      item->setText(kWarningText,
                    QStringLiteral("%1  (%2 times)").arg(FromLatin1(warning.message)).arg(times));
      continue;
    }
    item = new WarningRow(lvwWarnings);
    item->setText(kWarningFile, ShownPath(warning.file, folder));
    item->setToolTip(kWarningFile, PathText(warning.file));
    // Lines of zero or less show blank text, but the number is still stored for sorting.
    if (warning.line > 0) item->setText(kWarningLine, QString::number(warning.line));
    item->setData(kWarningLine, Qt::UserRole, static_cast<qlonglong>(warning.line));
    item->setTextAlignment(kWarningLine, Qt::AlignRight | Qt::AlignVCenter);
    item->setText(kWarningText, FromLatin1(warning.message));
    item->setToolTip(kWarningText, FromLatin1(warning.message));
    item->setData(kWarningText, kTimesRole, 1);
    item->setText(kWarningKind, FromLatin1(warning.kind));
    // The index into result_.warnings, read back by PlaceOfWarning, so the place survives sorting
    // and merging.
    item->setData(kWarningFile, Qt::UserRole, static_cast<int>(i));
  }
  lvwWarnings->setSortingEnabled(true);
  FilterWarnings();
  lvwWarnings->resizeColumnToContents(kWarningFile);
  lvwWarnings->resizeColumnToContents(kWarningLine);
}

// Hides rows whose file, text or kind does not contain the trimmed filter, ignoring case; an empty
// filter matches each row. Counts add up each row's times: rows standing for 3 and 1 warnings,
// with only the first matching, read "3 of 4 warnings".
void frmHierarchy::FilterWarnings() {
  const QString text = txtWarnings->text().trimmed();
  int shown = 0;
  int all = 0;
  for (int row = 0; row < lvwWarnings->topLevelItemCount(); ++row) {
    QTreeWidgetItem* item = lvwWarnings->topLevelItem(row);
    const bool holds = std::any_of(
        std::begin(kFilteredColumns), std::end(kFilteredColumns),
        [&](int column) { return item->text(column).contains(text, Qt::CaseInsensitive); });
    item->setHidden(!holds);
    const int times = item->data(kWarningText, kTimesRole).toInt();
    all += times;
    if (holds) shown += times;
  }
  const QString count = all == 0   ? QStringLiteral("No warnings")
                        : all == 1 ? QStringLiteral("1 warning")
                                   : QStringLiteral("%1 warnings").arg(all);
  lblWarnings->setText(shown == all ? count : QStringLiteral("%1 of %2").arg(shown).arg(count));
}

// Passes the text to the proxy, then opens rows so matches can be seen, updates the count and fits
// the columns once.
void frmHierarchy::FilterChanged(const QString& text) {
  filtered_.SetText(text);
  // What matches may lie deep down; unfiltered, the tree opens as it does at first.
  if (text.isEmpty()) {
    ExpandFirstLevels();
  } else {
    ExpandAll();
  }
  ShowMatchCount();
  FitColumns();
}

// Counts distinct routine names in the run's entries and those containing the filter text,
// lowercased for ASCII; an empty filter counts every name, shown as a total only.
void frmHierarchy::ShowMatchCount() {
  // From the run's own entries: the model is the larger thing to walk.
  std::unordered_set<std::string> routines, matches;
  const std::string wanted = ToLowerAscii(ToLatin1(txtFilter->text()));
  if (HasHierarchy()) {
    for (const HierarchyEntry& entry : result_.hierarchy.entries) {
      if (!routines.insert(entry.name).second) continue;
      if (ToLowerAscii(entry.name).find(wanted) != std::string::npos) matches.insert(entry.name);
    }
  }
  const bool none = !txtFilter->text().isEmpty() && matches.empty();
  if (txtFilter->text().isEmpty()) {
    lblMatches->setText(routines.size() == 1 ? QStringLiteral("1 routine")
                                             : QStringLiteral("%1 routines").arg(routines.size()));
  } else if (none) {
    lblMatches->setText(QStringLiteral("No routine matches \"%1\"").arg(txtFilter->text()));
  } else {
    lblMatches->setText(
        QStringLiteral("%1 of %2 routines").arg(matches.size()).arg(routines.size()));
  }
  QPalette palette = lblMatches->palette();
  palette.setColor(QPalette::WindowText,
                   none ? kAlertText : this->palette().color(QPalette::WindowText));
  lblMatches->setPalette(palette);
}

// Fits only the rows in sight, since the header's resize precision is 0.
void frmHierarchy::FitColumns() {
  for (int column : {kNameColumn, kDepthColumn, kLineColumn}) {
    tvwHierarchy->resizeColumnToContents(column);
  }
}

/// Leaves the columns as they were; the caller fits them.
void frmHierarchy::ExpandAll() {
  // Opened without a word for each row: the columns are fitted once afterwards, not after each
  // row opened, since each fitting measures the rows shown.
  const QSignalBlocker quiet(tvwHierarchy);
  tvwHierarchy->expandAll();
}

/// Leaves the columns as they were; the caller fits them.
void frmHierarchy::ExpandFirstLevels() {
  // As in ExpandAll, nothing is told row by row; the highlighted chains are there to be seen.
  const QSignalBlocker quiet(tvwHierarchy);
  tvwHierarchy->collapseAll();
  tvwHierarchy->expandToDepth(1);
  // Every row on a deepest path gets its parent opened, so each highlighted chain shows down to
  // its last row.
  ForEachOnDeepestPath(filtered_, QModelIndex(),
                       [this](const QModelIndex& index) { tvwHierarchy->expand(index.parent()); });
}

// Searches the proxy depth first in tree order: children are pushed in reverse so the first child
// is popped first. Rows hidden by the filter are not searched, and nothing changes when no row
// matches.
void frmHierarchy::SelectRoutine(const QString& name) {
  // The first row of the routine, in the order of the tree.
  std::vector<QModelIndex> pending{QModelIndex()};
  while (!pending.empty()) {
    const QModelIndex parent = pending.back();
    pending.pop_back();
    for (int row = filtered_.rowCount(parent) - 1; row >= 0; --row) {
      pending.push_back(filtered_.index(row, kNameColumn, parent));
    }
    if (parent.isValid() && parent.data(kRoutineRole).toString() == name) {
      tvwHierarchy->setCurrentIndex(parent);
      tvwHierarchy->scrollTo(parent);
      return;
    }
  }
}

// The view's known routines are tried first, skipping any without a file; else the label is
// searched for in the run's files.
SourcePlace frmHierarchy::PlaceOfRoutine(const QString& name) const {
  const std::string routine = ToLatin1(name);
  for (const ViewRoutine& known : view_.routines) {
    if (known.name == routine && !known.file.empty()) return {known.file, known.line};
  }
  return FindLabel(result_.files, routine);
}

SourcePlace frmHierarchy::PlaceOfCaller(const QTreeWidgetItem& item) const {
  // The line the row shows: the call's, else where the caller starts.
  const ViewPlace place = PlaceOfCallersRow(item);
  // A caller row without a file of its own falls back to the place of the routine named in its
  // data.
  return place.file.empty() ? PlaceOfRoutine(item.data(0, Qt::UserRole).toString())
                            : SourcePlace{place.file, place.line};
}

SourcePlace frmHierarchy::PlaceOfRow(const QModelIndex& index) const {
  return PlaceOfRoutine(index.siblingAtColumn(kNameColumn).data(kRoutineRole).toString());
}

SourcePlace frmHierarchy::PlaceOfWarning(const QTreeWidgetItem* item) const {
  const int index = item->data(0, Qt::UserRole).toInt();
  // An index outside the warnings of the current run gives an empty place.
  if (index < 0 || index >= static_cast<int>(result_.warnings.size())) return {};
  const Warning& warning = result_.warnings[static_cast<std::size_t>(index)];
  return {warning.file, warning.line};
}

// Picks the place for the editor: the focused list's current row first (warnings, then callers,
// then tree), then the line in the source pane, then the tree's current row even without focus.
SourcePlace frmHierarchy::PlaceInHand() const {
  if (lvwWarnings->hasFocus() && lvwWarnings->currentItem() != nullptr) {
    return PlaceOfWarning(lvwWarnings->currentItem());
  }
  if (twCallers->hasFocus() && twCallers->currentItem() != nullptr) {
    return PlaceOfCaller(*twCallers->currentItem());
  }
  if (tvwHierarchy->hasFocus() && tvwHierarchy->currentIndex().isValid()) {
    return PlaceOfRow(tvwHierarchy->currentIndex());
  }
  if (!srcView->File().empty()) return {srcView->File(), srcView->Line()};
  if (tvwHierarchy->currentIndex().isValid()) return PlaceOfRow(tvwHierarchy->currentIndex());
  return {};
}

void frmHierarchy::ShowSource(const SourcePlace& place) {
  if (place.file.empty()) {
    srcView->ShowNothing(QStringLiteral("No source line is known for it."));
    return;
  }
  srcView->ShowLine(place.file, place.line, FolderOf(chosen_path_));
}

bool frmHierarchy::OpenInEditor() {
  const SourcePlace place = PlaceInHand();
  if (place.file.empty()) {
    srcView->ShowNothing(QStringLiteral("Choose a routine or a warning to open its source."));
    return false;
  }
  ShowSource(place);
  const QString command = settings_.ReadEditorCommand();
  QStringList words = QProcess::splitCommand(command);
  if (words.isEmpty()) return OpenSourceFile(this, shell_, place.file, settings_.Location());
  std::vector<std::string> arguments;
  for (QString& word : words) {
    word.replace(QLatin1String("{file}"), PathText(place.file));
    word.replace(QLatin1String("{line}"), QString::number(std::max<int64_t>(place.line, 1)));
    // Arguments are encoded in the local 8-bit encoding for the process start.
    arguments.push_back(word.toLocal8Bit().toStdString());
  }
  const std::string program = arguments.front();
  arguments.erase(arguments.begin());
  // The first word is the program; the rest are its arguments.
  if (shell_.Start(program, arguments)) return true;
  ShowMessage(this, QStringLiteral("The editor did not start: %1").arg(command),
              QMessageBox::Warning);
  return false;
}

bool frmHierarchy::Copy() {
  if (!HasHierarchy()) return false;
  // Copies the same tree text that the Tree export writes.
  const std::string text = HierarchyText(result_.hierarchy, kTextLineEnd);
  if (clipboard_.SetText(text)) {
    // Counts newline characters, so text whose last line has no newline reports one line fewer.
    const auto lines = std::count(text.begin(), text.end(), '\n');
    lblResult->setText(QStringLiteral("Copied the tree text, %1 line%2, to the clipboard")
                           .arg(lines)
                           .arg(lines == 1 ? "" : "s"));
    return true;
  }
  ShowMessage(this, QStringLiteral("The clipboard did not take the program hierarchy."),
              QMessageBox::Warning);
  return false;
}

// The save type chosen last, in save_type_, is preselected and sets the suggested name: the
// source's base name with that type's suffix, in the source's folder.
void frmHierarchy::ChooseFileAndSave() {
  QFileDialog dialog(this, QStringLiteral("Save Hierarchy As"));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  QStringList filters;
  for (const ExportType& type : kExportTypes) filters << QString::fromLatin1(type.filter);
  dialog.setNameFilters(filters);
  dialog.selectNameFilter(QString::fromLatin1(save_type_->filter));
  dialog.setDefaultSuffix(QString::fromLatin1(save_type_->suffix));
  // Switching the type in the dialog changes the suffix added to a name typed without one.
  connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog](const QString& filter) {
    dialog.setDefaultSuffix(QString::fromLatin1(ExportTypeOf(filter).suffix));
  });
  const QFileInfo chosen(PathText(chosen_path_));
  dialog.setDirectory(chosen.absolutePath());
  dialog.selectFile(chosen.completeBaseName() + QLatin1Char('.') +
                    QString::fromLatin1(save_type_->suffix));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  // A name's own extension says more than a type list left as it was.
  const QString chosen_name = dialog.selectedFiles().first();
  // An extension in the typed name decides the type; else the type selected in the dialog's list
  // does.
  const ExportType* named = ExportTypeOfName(chosen_name);
  save_type_ = named != nullptr ? named : &ExportTypeOf(dialog.selectedNameFilter());
  const QString path = WithSuffix(chosen_name, *save_type_);
  if (SaveAs(path, save_type_->format)) {
    lblResult->setText(QStringLiteral("Saved %1 as %2")
                           .arg(QFileInfo(path).fileName(),
                                QString::fromLatin1(save_type_->filter).section(" (", 0, 0)));
  }
}

// Refuses to write over the source file, comparing canonical paths only when the target exists,
// since a missing file has no canonical path.
bool frmHierarchy::SaveAs(const QString& path, ExportFormat format) {
  if (!HasHierarchy()) return false;
  const QFileInfo target(path);
  QString failure;
  // The source keeps its own safe path of rewriting; a picture is never saved over it.
  if (target.exists() &&
      target.canonicalFilePath() == QFileInfo(PathText(chosen_path_)).canonicalFilePath()) {
    failure = QStringLiteral("it is the source file the hierarchy was made from");
  } else {
    const std::string bytes = Exported(format);
    // An empty SVG means the graph could not be drawn, so nothing is written; SaveWhole's result
    // is taken as the failure reason, empty when the write worked.
    failure = format == ExportFormat::kSvg && bytes.empty()
                  ? QStringLiteral("Graphviz could not draw the graph")
                  : SaveWhole(path, QByteArray::fromStdString(bytes));
  }
  if (failure.isEmpty()) return true;
  ShowMessage(this,
              QStringLiteral("%1 was not saved: %2.").arg(QDir::toNativeSeparators(path), failure),
              QMessageBox::Warning);
  return false;
}

std::string frmHierarchy::Exported(ExportFormat format) const {
  switch (format) {
    case ExportFormat::kTree:
      return HierarchyText(result_.hierarchy, kTextLineEnd);
    case ExportFormat::kJson:
      return JsonOutput(view_, result_.hierarchy, result_.warnings);
    case ExportFormat::kDot:
      return graph->Dot();
    case ExportFormat::kSvg:
      return graph->Svg();
  }
  // Reached only for a format value outside the listed cases, which exports nothing.
  return "";
}

}  // namespace plindo
