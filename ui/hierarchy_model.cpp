#include "ui/hierarchy_model.h"

#include <unordered_map>
#include <vector>

#include "engine/common/text.h"
#include "engine/output/hierarchy_text.h"
#include "ui/latin1.h"
#include "ui/shown_path.h"

namespace plindo {
namespace {

// A soft amber that dark text reads well on, in light and dark themes alike.
const QColor kDeepestPathBackground(255, 224, 130);
const QColor kDeepestPathText(Qt::black);

/// Where the entry at `index` repeats a routine above it, whether a call closes that cycle.
class CycleFinder {
 public:
  explicit CycleFinder(const std::vector<HierarchyEntry>& entries) : entries_(entries) {}

  /// Moves to the entry at `index`; returns the position of the ancestor it repeats, or -1.
  int Enter(std::size_t index) {
    chain_.resize(static_cast<std::size_t>(entries_[index].level));
    int repeated = -1;
    for (std::size_t k = 0; k < chain_.size(); ++k) {
      if (entries_[chain_[k]].name == entries_[index].name) repeated = static_cast<int>(k);
    }
    chain_.push_back(index);
    return repeated;
  }

  /// Whether an entry between the repeated ancestor and the current entry was a call.
  bool CallBelow(int repeated) const {
    for (std::size_t k = static_cast<std::size_t>(repeated) + 1; k < chain_.size(); ++k) {
      if (!entries_[chain_[k]].jump) return true;
    }
    return false;
  }

 private:
  const std::vector<HierarchyEntry>& entries_;
  std::vector<std::size_t> chain_;  // the positions of the current entry and its callers
};

QList<QStandardItem*> EntryRow(const HierarchyEntry& entry, const ViewRoutine* routine,
                               const std::string& folder) {
  QList<QStandardItem*> row;
  for (int column = 0; column < kColumnCount; ++column) {
    auto* item = new QStandardItem;
    item->setEditable(false);
    row << item;
  }
  row[kNameColumn]->setData(FromLatin1(entry.name), kRoutineRole);
  row[kNameColumn]->setData(entry.level, kLevelRole);
  row[kNameColumn]->setData(entry.jump, kJumpRole);
  if (routine == nullptr) return row;
  row[kDepthColumn]->setText(routine->bounded ? QString::number(routine->depth)
                                              : QStringLiteral("unbounded"));
  row[kDepthColumn]->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
  if (!routine->file.empty()) {
    row[kFileColumn]->setText(ShownPath(routine->file, folder));
    row[kFileColumn]->setToolTip(PathText(routine->file));
  }
  if (routine->line > 0) {
    row[kLineColumn]->setText(QString::number(routine->line));
    row[kLineColumn]->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
  }
  return row;
}

void MarkCycle(const QList<QStandardItem*>& row, bool recursion) {
  QStandardItem* name = row[kNameColumn];
  name->setData(true, kCycleRole);
  name->setData(recursion, kRecursionRole);
  // A call back up the tree grows the stack without end; a loop of tail jumps does not.
  name->setText(name->text() +
                (recursion ? QStringLiteral("  (recursion)") : QStringLiteral("  (loop)")));
  name->setToolTip(recursion
                       ? QStringLiteral("Calls a routine above it again: the stack has no bound")
                       : QStringLiteral("Jumps back to a routine above it"));
  if (recursion) {
    for (QStandardItem* item : row) item->setForeground(kAlertText);
  }
}

/// Highlights, below each root, the chain of entries that its deepest path names.
void MarkDeepestPaths(QStandardItemModel& model, const CallGraphView& view) {
  for (int r = 0; r < model.rowCount() && r < static_cast<int>(view.roots.size()); ++r) {
    const std::vector<std::string>& path = view.roots[r].path;
    QModelIndex index = model.index(r, kNameColumn);
    if (path.empty() || index.data(kRoutineRole).toString() != FromLatin1(path.front())) continue;
    for (std::size_t step = 0; index.isValid(); ++step) {
      for (int column = 0; column < kColumnCount; ++column) {
        QStandardItem* item = model.itemFromIndex(index.siblingAtColumn(column));
        item->setBackground(kDeepestPathBackground);
        if (item->foreground() == QBrush()) item->setForeground(kDeepestPathText);
        QFont bold = item->font();
        bold.setBold(true);
        item->setFont(bold);
      }
      model.itemFromIndex(index)->setData(true, kDeepestPathRole);
      if (step + 1 >= path.size()) break;
      const QString next = FromLatin1(path[step + 1]);
      QModelIndex child;
      for (int c = 0; c < model.rowCount(index) && !child.isValid(); ++c) {
        const QModelIndex candidate = model.index(c, kNameColumn, index);
        if (candidate.data(kRoutineRole).toString() == next) child = candidate;
      }
      index = child;
    }
  }
}

}  // namespace

void FillHierarchyModel(QStandardItemModel& model, const Hierarchy& hierarchy,
                        const CallGraphView& view) {
  model.removeRows(0, model.rowCount());
  model.setHorizontalHeaderLabels({QStringLiteral("Routine"), QStringLiteral("Depth"),
                                   QStringLiteral("File"), QStringLiteral("Line")});
  std::unordered_map<std::string, const ViewRoutine*> routines;
  for (const ViewRoutine& routine : view.routines) routines.emplace(routine.name, &routine);
  const std::string folder = FolderOf(view.file);
  CycleFinder cycles(hierarchy.entries);
  std::vector<QStandardItem*> parents;  // the name item of the last entry at each level
  std::vector<QList<QStandardItem*>> roots;
  std::string line;
  for (std::size_t i = 0; i < hierarchy.entries.size(); ++i) {
    const HierarchyEntry& entry = hierarchy.entries[i];
    const auto found = routines.find(entry.name);
    const QList<QStandardItem*> row =
        EntryRow(entry, found == routines.end() ? nullptr : found->second, folder);
    // The entry as the tree text writes it ("goto name" for a jump), without the comment
    // mark and the indentation that the view's own indentation stands for.
    EntryLine(entry, line);
    row[kNameColumn]->setText(
        FromLatin1(line.substr(2 + 2 * static_cast<std::size_t>(entry.level))));
    const int repeated = cycles.Enter(i);
    if (repeated >= 0) MarkCycle(row, cycles.CallBelow(repeated));
    const auto level = static_cast<std::size_t>(entry.level);
    parents.resize(level);
    if (level == 0) {
      roots.push_back(row);
    } else {
      parents.back()->appendRow(row);
    }
    parents.push_back(row[kNameColumn]);
  }
  // Whole trees go into the model, which tells its views once for each.
  for (const QList<QStandardItem*>& row : roots) model.appendRow(row);
  MarkDeepestPaths(model, view);
}

}  // namespace plindo
