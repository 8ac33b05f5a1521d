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
};

class CallersBuilder {
 public:
  explicit CallersBuilder(const CallGraphView& view) : folder_(FolderOf(view.file)) {
    for (const ViewRoutine& routine : view.routines) {
      by_name_.emplace(routine.name, &routine);
      for (const std::string& callee : routine.calls) callers_[callee].push_back({&routine, false});
      for (const std::string& target : routine.jumps) callers_[target].push_back({&routine, true});
    }
  }

  void Fill(QTreeWidget& tree, const std::string& name) {
    auto* top = new QTreeWidgetItem(&tree);
    const auto found = by_name_.find(name);
    Describe(*top, name, found == by_name_.end() ? nullptr : found->second, QString());
    std::vector<std::string> chain{name};
    AddCallers(*top, chain);
    tree.expandAll();
  }

 private:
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
      Describe(*child, name, caller.routine, note);
      if (loop || opened) continue;
      chain.push_back(name);
      AddCallers(*child, chain);
      chain.pop_back();
    }
  }

  void Describe(QTreeWidgetItem& item, const std::string& name, const ViewRoutine* routine,
                const QString& note) {
    item.setText(0, note.isEmpty()
                        ? FromLatin1(name)
                        : FromLatin1(name) + QStringLiteral("  (") + note + QLatin1Char(')'));
    item.setData(0, Qt::UserRole, FromLatin1(name));
    if (routine == nullptr) return;
    if (!routine->file.empty()) {
      item.setText(1, ShownPath(routine->file, folder_));
      item.setToolTip(1, PathText(routine->file));
    }
    if (routine->line > 0) item.setText(2, QString::number(routine->line));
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

}  // namespace plindo
