#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QSplitter>
#include <QTabWidget>
#include <QTreeView>
#include <QTreeWidget>
#include <QWidget>
#include <string>

#include "engine/output/call_graph_view.h"
#include "engine/run/process_file.h"
#include "platform/clipboard.h"
#include "platform/shell.h"
#include "ui/graph_tab.h"
#include "ui/hierarchy_model.h"
#include "ui/label_place.h"
#include "ui/result_export.h"
#include "ui/routine_filter.h"
#include "ui/settings_store.h"
#include "ui/source_pane.h"

namespace plindo {

/// The result window: the last run of the main window as a tree with depths and places, its
/// stack line and warnings, and its call graph; copied or saved in each output's format. A
/// routine or warning leads to its source, in the window or in the user's editor. Not modal;
/// it follows each new run while it is shown.
class frmHierarchy : public QWidget {
  Q_OBJECT

 public:
  frmHierarchy(SettingsStore& settings, Clipboard& clipboard, Shell& shell,
               QWidget* parent = nullptr);

  /// The run of the file `chosen_path` to show: now when the window is shown, else when it
  /// is next opened.
  void SetRun(RunResult result, std::string chosen_path);
  /// Shows the window in front, the first time at the size and place it had last.
  void Open();
  /// Writes the shown run as `path` in `format`; false, after telling the user, when nothing
  /// could be written.
  bool SaveAs(const QString& path, ExportFormat format);
  /// Puts the tree text on the clipboard; false, after telling the user, when it was refused.
  bool Copy();
  /// Opens the source of the routine or warning in hand (else the one shown) in the editor
  /// that the EditorCommand setting names, else in the system's program for the file; false
  /// when there is none or it could not be started.
  bool OpenInEditor();

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  /// Places the window beside the main window, where it hides none of it.
  void PlaceBesideOwner();
  QWidget* BuildTreeTab();
  QWidget* BuildWarnings();
  QLayout* BuildFilterRow(QWidget* tab);
  QLayout* BuildButtons();
  bool HasHierarchy() const;
  void Refresh();
  void ShowStackLine();
  void ShowWarnings();
  /// Shows the warnings that hold the filter's text in their file, kind or message, and how
  /// many of them there are.
  void FilterWarnings();
  void FilterChanged(const QString& text);
  void ExpandAll();
  void ExpandFirstLevels();
  void ShowMatchCount();
  void FitColumns();
  /// Makes the first row of the routine `name` the tree's current one.
  void SelectRoutine(const QString& name);
  SourcePlace PlaceOfRoutine(const QString& name) const;
  SourcePlace PlaceOfRow(const QModelIndex& index) const;
  /// The place a row of the Callers view shows.
  SourcePlace PlaceOfCaller(const QTreeWidgetItem& item) const;
  QWidget* BuildCallersTab();
  void ShowCallers();
  SourcePlace PlaceOfWarning(const QTreeWidgetItem* item) const;
  /// The place of the routine or warning in hand: the current row of the list with the
  /// keyboard, else the source pane's.
  SourcePlace PlaceInHand() const;
  void ShowSource(const SourcePlace& place);
  void ChooseFileAndSave();
  std::string Exported(ExportFormat format) const;

  SettingsStore& settings_;
  Clipboard& clipboard_;
  Shell& shell_;
  RunResult result_;
  std::string chosen_path_;  // "" before the first run
  CallGraphView view_;       // only where the run made a hierarchy
  bool stale_ = false;       // a run has come in while the window was hidden
  bool placed_ = false;      // the stored size and place have been applied
  const ExportType* save_type_ = &kExportTypes.front();

  HierarchyModel model_;
  RoutineFilter filtered_;
  QLabel* lblStack;
  QTabWidget* tabViews;
  QLineEdit* txtFilter;
  QLabel* lblMatches;
  QPushButton* cmdExpandAll;
  QPushButton* cmdCollapseAll;
  QTreeView* tvwHierarchy;
  GraphTab* graph;
  QTreeWidget* twCallers;
  QSplitter* splResult;
  QLabel* lblWarnings;
  QLineEdit* txtWarnings;
  QTreeWidget* lvwWarnings;
  SourcePane* srcView;
  QPushButton* cmdCopy;
  QPushButton* cmdSaveAs;
  QPushButton* cmdEditor;
  QLabel* lblResult;  // what Copy and Save As did last
  QPushButton* cmdClose;
};

}  // namespace plindo
