#pragma once

#include <QColor>
#include <QStandardItemModel>

#include "engine/common/hierarchy.h"
#include "engine/output/call_graph_view.h"

namespace plindo {

/// The colour of what leaves the stack without a bound or passes its limit.
inline const QColor kAlertText(200, 0, 0);

enum HierarchyColumn { kNameColumn, kDepthColumn, kFileColumn, kLineColumn, kColumnCount };

/// What the name column of each row holds beyond its text.
enum HierarchyRole {
  kRoutineRole = Qt::UserRole + 1,  // QString: the routine's name alone
  kLevelRole,                       // int: 0 for a root, one more for each call below
  kJumpRole,                        // bool: reached by a jump
  kCycleRole,                       // bool: names a routine above it, so it is written as a leaf
  kRecursionRole,                   // bool: that cycle holds a call, so the stack has no bound
  kDeepestPathRole,                 // bool: on the deepest chain below its root
};

/// Fills `model` (its rows replaced, its columns kept) with the tree of a run, one row per entry
/// under its caller: the entry as the tree text writes it, the routine's depth, the file and line
/// where it starts (the file relative to the chosen file's folder where it lies below it). The
/// deepest chain of each root is highlighted, recursions are marked.
void FillHierarchyModel(QStandardItemModel& model, const Hierarchy& hierarchy,
                        const CallGraphView& view);

}  // namespace plindo
