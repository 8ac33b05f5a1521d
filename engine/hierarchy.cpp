#include "engine/hierarchy.h"

#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/errors.h"
#include "engine/name_index.h"

namespace plindo {
namespace {

class HierarchyBuilder {
 public:
  explicit HierarchyBuilder(AnalysisState& state)
      : state_(state), labels_(state.lstSubs.Entries()) {}

  /// Adds a root and its tree in pre-order. A root is expanded with the call list at its own
  /// position, even when its name first stands elsewhere as an ordinary label; every entry
  /// below it is looked up by name.
  void AddTree(int32_t position) {
    const std::string& root = state_.lstSubs.Entry(position);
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

  int32_t Depth() const { return depth_; }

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
    stack_.push_back({&name, &state_.SubCalls.Item(position).Items(), 0});
    ++ancestors_[name];
  }

  void Leave() {
    --ancestors_[*stack_.back().name];
    stack_.pop_back();
  }

  void Append(const std::string& name, int32_t level) {
    if (state_.lstPH.Count() == kMaxHierarchyEntries) {
      throw LimitError("The program hierarchy would pass " + std::to_string(kMaxHierarchyEntries) +
                       " entries; nothing was written or copied");
    }
    state_.lstPH.Add(name);
    state_.lstPH.SetTag(state_.lstPH.NewIndex(), level);
    if (level > depth_) depth_ = level;
  }

  AnalysisState& state_;
  FirstIndex labels_;
  std::vector<Frame> stack_;
  std::unordered_map<std::string_view, int32_t, StringHash> ancestors_;
  int32_t depth_ = 0;
};

}  // namespace

bool GenerateHierarchy(RunContext& ctx, const std::string& sFName) {
  AnalysisState& state = ctx.state;
  if (state.iMainSub == -1) {
    ctx.Status(sFName, ": Terminated, Main not found!");
    return false;
  }
  // Room for the largest hierarchy up front: growing would copy the list and touch twice
  // the memory, and untouched room costs nothing.
  state.lstPH.Reserve(kMaxHierarchyEntries);
  HierarchyBuilder builder(state);
  builder.AddTree(state.iMainSub);
  if (state.bIntFound) builder.AddTree(state.iIntSub);
  if (state.bIntHighFound) builder.AddTree(state.iIntHighSub);
  // Built depth first; the levels are reported as a level-by-level build meets them, up to
  // the first level that adds nothing.
  for (int32_t level = 0; level <= builder.Depth(); ++level) {
    ctx.Status(sFName, ": Generating Level ", std::to_string(level), "...");
  }
  return true;
}

}  // namespace plindo
