#include "engine/classic/generate_hierarchy.h"

#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/common/errors.h"
#include "engine/common/name_index.h"
#include "engine/common/text.h"

namespace plindo {
namespace {

class HierarchyBuilder {
 public:
  explicit HierarchyBuilder(Subroutines& subs) : subs_(subs), labels_(subs.labels.Entries()) {
    // Room for the largest hierarchy up front: growing would copy the entries and touch
    // twice the memory, and untouched room costs nothing.
    hierarchy_.entries.reserve(kMaxHierarchyEntries);
  }

  /// Adds a root and its tree in pre-order. A root is expanded with the call list at its own
  /// position, even when its name first stands elsewhere as an ordinary label; every entry
  /// below it is looked up by name.
  void AddTree(RootKind kind, int32_t position) {
    const std::string& root = subs_.labels.Entry(position);
    hierarchy_.roots.push_back({kind, hierarchy_.entries.size()});
    Append(root, 0);
    Enter(root, position);
    while (!stack_.empty()) {
      Frame& top = stack_.back();
      if (top.next == top.calls->size()) {
        Leave();
        continue;
      }
      const std::string& callee = (*top.calls)[top.next++];
      Append(callee, static_cast<int32_t>(stack_.size()));
      // A name already among the entry's ancestors is a leaf: a call cycle would never end.
      if (IsAncestor(callee)) continue;
      int32_t label = labels_.Find(callee);
      if (label >= 0) Enter(callee, label);
    }
  }

  /// The deepest level of the tree: a root stands at level 0.
  int32_t LastLevel() const { return last_level_; }
  Hierarchy Take() { return std::move(hierarchy_); }

 private:
  struct Frame {
    const std::string* name;
    const std::vector<std::string>* calls;
    std::size_t next;
  };

  bool IsAncestor(const std::string& name) const {
    auto it = ancestors_.find(name);
    return it != ancestors_.end() && it->second > 0;
  }

  void Enter(const std::string& name, int32_t position) {
    stack_.push_back({&name, &subs_.SubCalls.Item(position).Items(), 0});
    ++ancestors_[name];
  }

  void Leave() {
    --ancestors_[*stack_.back().name];
    stack_.pop_back();
  }

  void Append(const std::string& name, int32_t level) {
    if (hierarchy_.entries.size() == kMaxHierarchyEntries) {
      throw LimitError("The program hierarchy would pass " + std::to_string(kMaxHierarchyEntries) +
                       " entries; nothing was written or copied");
    }
    hierarchy_.entries.push_back({name, level});
    if (level > last_level_) last_level_ = level;
  }

  Subroutines& subs_;
  FirstIndex labels_;
  Hierarchy hierarchy_;
  std::vector<Frame> stack_;
  std::unordered_map<std::string_view, int32_t, StringHash> ancestors_;
  int32_t last_level_ = 0;
};

/// The one interrupt slot besides the high-priority one holds the single-level or the
/// low-priority routine, whichever label came first; its kind says which.
RootKind InterruptSlotKind(const Settings& settings, Subroutines& subs) {
  return ToLowerAscii(subs.labels.Entry(subs.interrupt_sub)) == settings.interrupt_low_label
             ? RootKind::kInterruptLow
             : RootKind::kInterrupt;
}

}  // namespace

std::optional<Hierarchy> GenerateHierarchy(RunContext& ctx, Subroutines& subs) {
  if (subs.main_sub == -1) {
    ctx.Status(": Terminated, Main not found!");
    return std::nullopt;
  }
  HierarchyBuilder builder(subs);
  builder.AddTree(RootKind::kMain, subs.main_sub);
  if (subs.interrupt_found)
    builder.AddTree(InterruptSlotKind(ctx.settings, subs), subs.interrupt_sub);
  if (subs.interrupt_high_found) builder.AddTree(RootKind::kInterruptHigh, subs.interrupt_high_sub);
  // Built depth first; the levels are reported as a level-by-level build meets them, up to
  // the first level that adds nothing.
  for (int32_t level = 0; level <= builder.LastLevel(); ++level) {
    ctx.Status(": Generating Level ", std::to_string(level), "...");
  }
  return builder.Take();
}

}  // namespace plindo
