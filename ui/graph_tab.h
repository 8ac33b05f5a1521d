#pragma once

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QWidget>
#include <string>
#include <vector>

#include "engine/output/call_graph_view.h"
#include "engine/output/dot_output.h"
#include "ui/graph_view.h"

namespace plindo {

/// The call graph of a run, drawn by Graphviz, with the depth and root limits of the DOT
/// output. It is drawn when it is shown, so that runs made while it is hidden cost nothing.
class GraphTab : public QWidget {
  Q_OBJECT

 public:
  /// Graphs with more routines are drawn only on request: dot takes long over them.
  static constexpr int kMaxDrawnRoutines = 400;

  explicit GraphTab(QWidget* parent = nullptr);

  /// The routines to draw (kept by the caller while shown); nullptr for none.
  void SetView(const CallGraphView* view);
  DotLimits Limits() const;
  /// The graph within the limits, as DOT text and as a picture ("" without a view).
  std::string Dot() const;
  std::string Svg() const;
  void FitToView() { gvwGraph->FitToView(); }

 signals:
  /// A click on the node of the routine `name`.
  void RoutineClicked(const QString& name);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void FillRoots();
  /// The graph of the picture: Dot() with the deepest chains filled in the highlight colour
  /// and laid out from left to right where `across` is set.
  DotGraph PictureDot(bool across) const;
  /// The routine of the node named `node` ("n3") in the picture shown.
  QString RoutineOfNode(const QString& node) const;
  void LimitsChanged();
  void Draw(int max_routines);

  QSpinBox* spnDepth;
  QComboBox* cboRoot;
  QLabel* lblGraph;
  QLabel* lblLegend;
  QPushButton* cmdDrawAll;
  GraphView* gvwGraph;
  const CallGraphView* view_ = nullptr;
  bool stale_ = true;                     // the picture shown is not that of the view and limits
  std::string svg_;                       // the picture shown, "" when none
  std::vector<std::string> drawn_names_;  // its nodes' routines, node nK first at K
};

}  // namespace plindo
