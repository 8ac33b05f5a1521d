#include "ui/callers_tree.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/common/text.h"
#include "ui/latin1.h"
#include "ui/shown_path.h"

namespace plindo {
namespace {

struct Caller {
  const ViewRoutine* routine;
  bool jump;
  const ViewPlace* place;  // where the call or jump is written; null where it is not known
};

class CallersBuilder {
 public:
  explicit CallersBuilder(const CallGraphView& view) : folder_(FolderOf(view.file)) {
    for (const ViewRoutine& routine : view.routines) {
      by_name_.emplace(routine.name, &routine);
      AddEdges(routine, routine.calls, routine.call_places, false);
      AddEdges(routine, routine.jumps, routine.jump_places, true);
      // A call a pic-as FNCALL line declares calls all the same.
      AddEdges(routine, routine.declared, routine.declared_places, false);
    }
  }

  void Fill(QTreeWidget& tree, const std::string& name) {
    auto* top = new QTreeWidgetItem(&tree);
    const auto found = by_name_.find(name);
    const ViewRoutine* routine = found == by_name_.end() ? nullptr : found->second;
    Describe(*top, name, routine == nullptr ? ViewPlace() : Start(*routine), QString());
    std::vector<std::string> chain{name};
    AddCallers(*top, chain);
    tree.expandAll();
  }

 private:
  void AddEdges(const ViewRoutine& routine, const std::vector<std::string>& targets,
                const std::vector<ViewPlace>& places, bool jump) {
    for (std::size_t i = 0; i < targets.size(); ++i) {
      callers_[targets[i]].push_back(
          {&routine, jump, i < places.size() && places[i].line > 0 ? &places[i] : nullptr});
    }
  }

  void AddCallers(QTreeWidgetItem& item, std::vector<std::string>& chain) {
    opened_.insert(chain.back());
    const auto found = callers_.find(chain.back());
    if (found == callers_.end()) return;
    for (const Caller& caller : found->second) {
      auto* child = new QTreeWidgetItem(&item);
      const std::string& name = caller.routine->name;
      const bool loop = std::find(chain.begin(), chain.end(), name) != chain.end();
      const bool opened = opened_.count(name) != 0;
      QString note = caller.jump ? QStringLiteral("tail jump") : QString();
      if (loop) {
        note += QString(note.isEmpty() ? "" : ", ") + QStringLiteral("loop");
      } else if (opened && callers_.count(name) != 0) {
        note += QString(note.isEmpty() ? "" : ", ") + QStringLiteral("its callers are above");
      }
      Describe(*child, name, caller.place != nullptr ? *caller.place : Start(*caller.routine),
               note);
      if (loop || opened) continue;
      chain.push_back(name);
      AddCallers(*child, chain);
      chain.pop_back();
    }
  }

  /// The line where a routine starts. The classic analysis keeps no lines of calls, so its
  /// callers show this instead.
  static ViewPlace Start(const ViewRoutine& routine) { return {routine.file, routine.line}; }

  void Describe(QTreeWidgetItem& item, const std::string& name, const ViewPlace& place,
                const QString& note) {
    item.setText(0, note.isEmpty()
                        ? FromLatin1(name)
                        : FromLatin1(name) + QStringLiteral("  (") + note + QLatin1Char(')'));
    item.setData(0, Qt::UserRole, FromLatin1(name));
    if (!place.file.empty()) {
      item.setText(1, ShownPath(place.file, folder_));
      item.setToolTip(1, PathText(place.file));
      item.setData(1, Qt::UserRole, PathText(place.file));
    }
    if (place.line > 0) item.setText(2, QString::number(place.line));
  }

  std::string folder_;
  std::unordered_map<std::string, const ViewRoutine*> by_name_;
  std::unordered_map<std::string, std::vector<Caller>> callers_;
  std::unordered_set<std::string> opened_;
};

}  // namespace

void FillCallers(QTreeWidget& tree, const CallGraphView& view, const std::string& routine) {
  tree.clear();
  if (routine.empty()) return;
  CallersBuilder(view).Fill(tree, routine);
}

ViewPlace PlaceOfCallersRow(const QTreeWidgetItem& item) {
  return {PathBytes(item.data(1, Qt::UserRole).toString()), item.text(2).toLongLong()};
}

}  // namespace plindo
