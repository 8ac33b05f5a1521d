#include "ui/frm_hierarchy.h"

#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QShortcut>
#include <QVBoxLayout>

#include "engine/common/line_ends.h"
#include "engine/common/text.h"
#include "engine/output/hierarchy_text.h"
#include "engine/output/json_output.h"
#include "ui/hierarchy_model.h"
#include "ui/latin1.h"
#include "ui/message_box.h"
#include "ui/shown_path.h"

namespace plindo {
namespace {

constexpr char kTitle[] = "Hierarchy";
const QSize kDefaultSize(760, 620);

/// Calls `act` with the proxy index of every row below `parent` that is on a deepest path.
template <typename Act>
void ForEachOnDeepestPath(const QAbstractItemModel& model, const QModelIndex& parent, Act act) {
  for (int row = 0; row < model.rowCount(parent); ++row) {
    const QModelIndex index = model.index(row, kNameColumn, parent);
    if (!index.data(kDeepestPathRole).toBool()) continue;
    act(index);
    ForEachOnDeepestPath(model, index, act);
  }
}

}  // namespace

frmHierarchy::frmHierarchy(SettingsStore& settings, Clipboard& clipboard, QWidget* parent)
    : QWidget(parent, Qt::Window), settings_(settings), clipboard_(clipboard) {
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
  graph = new GraphTab(this);
  graph->setObjectName(QStringLiteral("graph"));
  tabViews->addTab(graph, QStringLiteral("&Graph"));
  splResult = new QSplitter(Qt::Vertical, this);
  splResult->setObjectName(QStringLiteral("splResult"));
  splResult->addWidget(tabViews);
  splResult->addWidget(BuildWarnings());
  splResult->setStretchFactor(0, 4);
  splResult->setStretchFactor(1, 1);
  splResult->setChildrenCollapsible(false);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(lblStack);
  layout->addWidget(splResult, 1);
  layout->addLayout(BuildButtons());
  auto* fit = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_0), this);
  connect(fit, &QShortcut::activated, graph, &GraphTab::FitToView);
  resize(kDefaultSize);
  Refresh();
}

QWidget* frmHierarchy::BuildTreeTab() {
  auto* tab = new QWidget(this);
  txtFilter = new QLineEdit(tab);
  txtFilter->setObjectName(QStringLiteral("txtFilter"));
  txtFilter->setPlaceholderText(QStringLiteral("Filter routines by name"));
  txtFilter->setClearButtonEnabled(true);
  filtered_.setSourceModel(&model_);
  filtered_.setRecursiveFilteringEnabled(true);
  filtered_.setFilterCaseSensitivity(Qt::CaseInsensitive);
  filtered_.setFilterKeyColumn(kNameColumn);
  tvwHierarchy = new QTreeView(tab);
  tvwHierarchy->setObjectName(QStringLiteral("tvwHierarchy"));
  tvwHierarchy->setModel(&filtered_);
  tvwHierarchy->setUniformRowHeights(true);
  tvwHierarchy->setAlternatingRowColors(true);
  FillHierarchyModel(model_, Hierarchy(), CallGraphView());
  tvwHierarchy->header()->setStretchLastSection(false);
  tvwHierarchy->header()->setSectionResizeMode(kFileColumn, QHeaderView::Stretch);
  connect(txtFilter, &QLineEdit::textChanged, this, &frmHierarchy::FilterChanged);
  auto* layout = new QVBoxLayout(tab);
  layout->addWidget(txtFilter);
  layout->addWidget(tvwHierarchy, 1);
  return tab;
}

QWidget* frmHierarchy::BuildWarnings() {
  auto* box = new QWidget(this);
  lblWarnings = new QLabel(box);
  lblWarnings->setObjectName(QStringLiteral("lblWarnings"));
  lvwWarnings = new QTreeWidget(box);
  lvwWarnings->setObjectName(QStringLiteral("lvwWarnings"));
  lvwWarnings->setRootIsDecorated(false);
  lvwWarnings->setUniformRowHeights(true);
  lvwWarnings->setHeaderLabels(
      {QStringLiteral("File"), QStringLiteral("Line"), QStringLiteral("Warning")});
  auto* layout = new QVBoxLayout(box);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(lblWarnings);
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
  cmdClose = new QPushButton(QStringLiteral("Close"), this);
  cmdClose->setObjectName(QStringLiteral("cmdClose"));
  connect(cmdCopy, &QPushButton::clicked, this, &frmHierarchy::Copy);
  connect(cmdSaveAs, &QPushButton::clicked, this, &frmHierarchy::ChooseFileAndSave);
  connect(cmdClose, &QPushButton::clicked, this, &QWidget::close);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(cmdCopy);
  buttons->addWidget(cmdSaveAs);
  buttons->addStretch(1);
  buttons->addWidget(cmdClose);
  return buttons;
}

void frmHierarchy::SetRun(RunResult result, std::string chosen_path) {
  result_ = std::move(result);
  chosen_path_ = std::move(chosen_path);
  view_ = HasHierarchy() ? ViewOf(result_, chosen_path_) : CallGraphView();
  stale_ = true;
  if (isVisible()) Refresh();
}

void frmHierarchy::Open() {
  if (!placed_) {
    placed_ = true;
    restoreGeometry(settings_.ReadHierarchyWindow());
  }
  setWindowState(windowState() & ~Qt::WindowMinimized);
  show();
  raise();
  activateWindow();
}

void frmHierarchy::showEvent(QShowEvent* event) {
  if (stale_) Refresh();
  QWidget::showEvent(event);
}

void frmHierarchy::closeEvent(QCloseEvent* event) {
  if (isVisible()) settings_.WriteHierarchyWindow(saveGeometry());
  QWidget::closeEvent(event);
}

bool frmHierarchy::HasHierarchy() const {
  return result_.outcome == RunOutcome::kUpdated || result_.outcome == RunOutcome::kTextOut;
}

void frmHierarchy::Refresh() {
  stale_ = false;
  const QString name = PathText(BareName(chosen_path_));
  setWindowTitle(name.isEmpty() ? QString::fromLatin1(kTitle)
                                : name + QStringLiteral(" - ") + QString::fromLatin1(kTitle));
  ShowStackLine();
  ShowWarnings();
  FillHierarchyModel(model_, HasHierarchy() ? result_.hierarchy : Hierarchy(), view_);
  FilterChanged(txtFilter->text());
  for (int column : {kNameColumn, kDepthColumn, kLineColumn}) {
    tvwHierarchy->resizeColumnToContents(column);
  }
  graph->SetView(HasHierarchy() ? &view_ : nullptr);
  cmdCopy->setEnabled(HasHierarchy());
  cmdSaveAs->setEnabled(HasHierarchy());
}

void frmHierarchy::ShowStackLine() {
  QString text;
  bool alert = true;
  switch (result_.outcome) {
    case RunOutcome::kUpdated:
    case RunOutcome::kTextOut:
      text = FromLatin1(view_.stack_line);
      alert = view_.worst.OverLimit();
      break;
    case RunOutcome::kMainNotFound:
      text = QStringLiteral("The main label was not found: no hierarchy.");
      break;
    case RunOutcome::kFailed:
      text = chosen_path_.empty()
                 ? QStringLiteral("No run yet: double-click a file in the main window.")
                 : QStringLiteral("The run failed: ") + FromLatin1(result_.failure.reason);
      alert = !chosen_path_.empty();
      break;
  }
  lblStack->setText(text);
  QPalette palette = lblStack->palette();
  palette.setColor(QPalette::WindowText,
                   alert ? kAlertText : this->palette().color(QPalette::WindowText));
  lblStack->setPalette(palette);
}

void frmHierarchy::ShowWarnings() {
  lvwWarnings->clear();
  const std::string folder = FolderOf(chosen_path_);
  for (const Warning& warning : result_.warnings) {
    auto* item = new QTreeWidgetItem(lvwWarnings);
    item->setText(0, ShownPath(warning.file, folder));
    item->setToolTip(0, PathText(warning.file));
    if (warning.line > 0) item->setText(1, QString::number(warning.line));
    item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    item->setText(2, FromLatin1(warning.message));
  }
  const auto count = static_cast<int>(result_.warnings.size());
  lblWarnings->setText(count == 0   ? QStringLiteral("No warnings")
                       : count == 1 ? QStringLiteral("1 warning")
                                    : QStringLiteral("%1 warnings").arg(count));
  lvwWarnings->resizeColumnToContents(0);
  lvwWarnings->resizeColumnToContents(1);
}

void frmHierarchy::FilterChanged(const QString& text) {
  filtered_.setFilterFixedString(text);
  // What matches may lie deep down; unfiltered, the tree opens as it does at first.
  if (text.isEmpty()) {
    ExpandFirstLevels();
  } else {
    tvwHierarchy->expandAll();
  }
}

void frmHierarchy::ExpandFirstLevels() {
  tvwHierarchy->collapseAll();
  tvwHierarchy->expandToDepth(1);
  // The highlighted chains are there to be seen.
  ForEachOnDeepestPath(filtered_, QModelIndex(),
                       [this](const QModelIndex& index) { tvwHierarchy->expand(index.parent()); });
}

bool frmHierarchy::Copy() {
  if (!HasHierarchy()) return false;
  if (clipboard_.SetText(HierarchyText(result_.hierarchy, kTextLineEnd))) return true;
  ShowMessage(this, QStringLiteral("The clipboard did not take the program hierarchy."),
              QMessageBox::Warning);
  return false;
}

void frmHierarchy::ChooseFileAndSave() {
  QFileDialog dialog(this, QStringLiteral("Save Hierarchy As"));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  QStringList filters;
  for (const ExportType& type : kExportTypes) filters << QString::fromLatin1(type.filter);
  dialog.setNameFilters(filters);
  dialog.selectNameFilter(QString::fromLatin1(save_type_->filter));
  dialog.setDefaultSuffix(QString::fromLatin1(save_type_->suffix));
  connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog](const QString& filter) {
    dialog.setDefaultSuffix(QString::fromLatin1(ExportTypeOf(filter).suffix));
  });
  const QFileInfo chosen(PathText(chosen_path_));
  dialog.setDirectory(chosen.absolutePath());
  dialog.selectFile(chosen.completeBaseName() + QLatin1Char('.') +
                    QString::fromLatin1(save_type_->suffix));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  save_type_ = &ExportTypeOf(dialog.selectedNameFilter());
  SaveAs(WithSuffix(dialog.selectedFiles().first(), *save_type_), save_type_->format);
}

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
  return "";
}

}  // namespace plindo
