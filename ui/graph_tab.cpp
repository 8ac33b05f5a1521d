#include "ui/graph_tab.h"

#include <QHBoxLayout>
#include <QStandardItemModel>
#include <QSvgRenderer>
#include <QVBoxLayout>
#include <algorithm>
#include <set>

#include "ui/busy_pointer.h"
#include "ui/graphviz_svg.h"
#include "ui/latin1.h"

namespace plindo {
namespace {

// The deepest chains' amber, as in the tree.
constexpr char kDeepestFill[] = "#ffe082";

/// The width of the picture that `dot` draws; 0 when it cannot be drawn.
double PictureWidth(const std::string& svg) {
  return QSvgRenderer(QByteArray::fromStdString(svg)).viewBoxF().width();
}

}  // namespace

GraphTab::GraphTab(QWidget* parent) : QWidget(parent) {
  auto* depth_caption = new QLabel(QStringLiteral("&Depth:"), this);
  spnDepth = new QSpinBox(this);
  spnDepth->setObjectName(QStringLiteral("spnDepth"));
  spnDepth->setRange(0, 999);
  spnDepth->setSpecialValueText(QStringLiteral("all"));
  spnDepth->setToolTip(QStringLiteral("Only routines at most this many calls below a root"));
  depth_caption->setBuddy(spnDepth);
  auto* root_caption = new QLabel(QStringLiteral("&Root:"), this);
  cboRoot = new QComboBox(this);
  cboRoot->setObjectName(QStringLiteral("cboRoot"));
  cboRoot->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  root_caption->setBuddy(cboRoot);
  lblGraph = new QLabel(this);
  lblGraph->setObjectName(QStringLiteral("lblGraph"));
  cmdDrawAll = new QPushButton(QStringLiteral("Draw &Anyway"), this);
  cmdDrawAll->setObjectName(QStringLiteral("cmdDrawAll"));
  cmdDrawAll->hide();
  gvwGraph = new GraphView(this);
  gvwGraph->setObjectName(QStringLiteral("gvwGraph"));
  gvwGraph->setToolTip(QStringLiteral("Wheel: zoom; drag: move; Ctrl+0: fit"));
  lblLegend = new QLabel(
      QStringLiteral("Box: entry label. Ellipse: routine, with the stack levels it uses below "
                     "its name. Arrow: call; dashed: tail jump; red: recursion. Amber: the "
                     "deepest chain."),
      this);
  lblLegend->setObjectName(QStringLiteral("lblLegend"));
  lblLegend->setWordWrap(true);

  auto* limits = new QHBoxLayout;
  limits->addWidget(depth_caption);
  limits->addWidget(spnDepth);
  limits->addSpacing(12);
  limits->addWidget(root_caption);
  limits->addWidget(cboRoot);
  limits->addSpacing(12);
  limits->addWidget(lblGraph, 1);
  limits->addWidget(cmdDrawAll);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(limits);
  layout->addWidget(gvwGraph, 1);
  layout->addWidget(lblLegend);

  connect(spnDepth, &QSpinBox::valueChanged, this, &GraphTab::LimitsChanged);
  connect(cboRoot, &QComboBox::currentIndexChanged, this, &GraphTab::LimitsChanged);
  connect(cmdDrawAll, &QPushButton::clicked, this, [this] { Draw(0); });
  connect(gvwGraph, &GraphView::NodeClicked, this, [this](const QString& node) {
    if (const QString routine = RoutineOfNode(node); !routine.isEmpty())
      emit RoutineClicked(routine);
  });
}

void GraphTab::SetView(const CallGraphView* view) {
  view_ = view;
  FillRoots();
  LimitsChanged();
}

void GraphTab::FillRoots() {
  // The chosen root stays chosen while a run still has it.
  const QString chosen = cboRoot->currentData().toString();
  const QSignalBlocker quiet(cboRoot);
  cboRoot->clear();
  cboRoot->addItem(QStringLiteral("every root"), QString());
  if (view_ != nullptr) {
    std::set<std::string> others;
    for (const ViewRoutine& routine : view_->routines) others.insert(routine.name);
    for (const ViewRoot& root : view_->roots) {
      cboRoot->addItem(FromLatin1(root.name), FromLatin1(root.name));
      others.erase(root.name);
    }
    // Then every other routine, by name: any of them may be the root of the picture.
    if (!others.empty()) cboRoot->insertSeparator(cboRoot->count());
    // In one insertion: item by item, the box updates itself for each of thousands.
    QList<QStandardItem*> items;
    for (const std::string& name : others) {
      auto* item = new QStandardItem(FromLatin1(name));
      item->setData(item->text(), Qt::UserRole);
      items.push_back(item);
    }
    qobject_cast<QStandardItemModel*>(cboRoot->model())->invisibleRootItem()->appendRows(items);
  }
  cboRoot->setCurrentIndex(std::max(0, cboRoot->findData(chosen)));
}

DotLimits GraphTab::Limits() const {
  DotLimits limits;
  if (spnDepth->value() > 0) limits.depth = spnDepth->value();
  limits.root = ToLatin1(cboRoot->currentData().toString());
  return limits;
}

std::string GraphTab::Dot() const { return view_ == nullptr ? "" : DotOutput(*view_, Limits()); }

DotGraph GraphTab::PictureDot(bool across) const {
  DotGraph graph = DotGraphOf(*view_, Limits());
  std::string extra = across ? "  rankdir=LR;\n" : "";
  const std::string root = Limits().root;
  for (const ViewRoot& entry : view_->roots) {
    if (!root.empty() && entry.name != root) continue;
    for (const std::string& name : entry.path) {
      // Only the routines within the limits are drawn.
      const auto drawn = std::find(graph.names.begin(), graph.names.end(), name);
      if (drawn == graph.names.end()) continue;
      const std::string node = "  n" + std::to_string(drawn - graph.names.begin());
      const std::size_t at = graph.text.find(node + " [label=");
      const std::string line = graph.text.substr(at, graph.text.find('\n', at) - at);
      const bool box = line.find("shape=box") != std::string::npos;
      extra += node + " [style=\"filled" + (box ? ",bold" : "") + "\", fillcolor=\"" +
               kDeepestFill + "\"];\n";
    }
  }
  graph.text.insert(graph.text.size() - 2, extra);
  return graph;
}

QString GraphTab::RoutineOfNode(const QString& node) const {
  bool number = false;
  const qsizetype k = node.mid(1).toLongLong(&number);
  if (!node.startsWith(QLatin1Char('n')) || !number || k < 0 ||
      k >= static_cast<qsizetype>(drawn_names_.size())) {
    return QString();
  }
  return FromLatin1(drawn_names_[k]);
}

std::string GraphTab::Svg() const {
  if (!stale_ && !svg_.empty()) return svg_;
  if (view_ == nullptr) return "";
  const BusyPointer busy;
  return DrawSvg(PictureDot(false).text).svg;
}

void GraphTab::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (stale_) Draw(kMaxDrawnRoutines);
}

void GraphTab::LimitsChanged() {
  stale_ = true;
  if (isVisible()) Draw(kMaxDrawnRoutines);
}

void GraphTab::Draw(int max_routines) {
  stale_ = false;
  svg_.clear();
  drawn_names_.clear();
  gvwGraph->Clear();
  cmdDrawAll->hide();
  if (view_ == nullptr) {
    lblGraph->setText(QString());
    return;
  }
  SvgDrawing drawing;
  {
    const BusyPointer busy;
    DotGraph graph = PictureDot(false);
    drawing = DrawSvg(graph.text, max_routines);
    // A wide, shallow graph reads better from left to right: of the two, the narrower
    // picture has the larger text when it fits the width.
    if (drawing.status == SvgDrawing::Status::kDrawn &&
        PictureWidth(drawing.svg) > 2 * gvwGraph->viewport()->width()) {
      SvgDrawing across = DrawSvg(PictureDot(true).text, max_routines);
      if (across.status == SvgDrawing::Status::kDrawn &&
          PictureWidth(across.svg) < PictureWidth(drawing.svg)) {
        drawing = std::move(across);
      }
    }
    drawn_names_ = std::move(graph.names);
  }
  switch (drawing.status) {
    case SvgDrawing::Status::kDrawn:
      svg_ = std::move(drawing.svg);
      gvwGraph->SetSvg(QByteArray::fromStdString(svg_));
      lblGraph->setText(drawing.nodes == 1 ? QStringLiteral("1 routine")
                                           : QStringLiteral("%1 routines").arg(drawing.nodes));
      break;
    case SvgDrawing::Status::kTooLarge:
      lblGraph->setText(
          QStringLiteral("%1 routines: choose a depth or a root, or draw them all (slow)")
              .arg(drawing.nodes));
      cmdDrawAll->show();
      break;
    case SvgDrawing::Status::kFailed:
      lblGraph->setText(QStringLiteral("Graphviz could not draw the graph"));
      break;
  }
}

}  // namespace plindo
