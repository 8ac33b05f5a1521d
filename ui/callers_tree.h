#pragma once

#include <QTreeWidget>
#include <string>

#include "engine/output/call_graph_view.h"

namespace plindo {

/// Fills `tree` with the callers of `routine`: below each routine those that call it or jump
/// to it (a jump marked "tail jump"), up to the labels no one calls. A routine whose callers
/// are listed already, or that closes a loop, is not opened again. Columns: routine, file and
/// line of the call (with the classic analysis, which keeps no calls' lines, where the caller
/// starts; for the routine itself, where it starts).
void FillCallers(QTreeWidget& tree, const CallGraphView& view, const std::string& routine);

/// The file and line a row of that tree shows; "" and 0 where it shows none.
ViewPlace PlaceOfCallersRow(const QTreeWidgetItem& item);

}  // namespace plindo
