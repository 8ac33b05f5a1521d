#include "bench/generator/call_plan.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace plindo::gen {
namespace {

// A task whose tree has at most this many entries may be called from other branches too.
constexpr int64_t kSmallTree = 4;
constexpr int64_t kSaturated = int64_t{1} << 40;

class Planner {
 public:
  Planner(CallGraph& graph, const std::vector<Macro>& macros, int permille, Random& random)
      : graph_(graph),
        macros_(macros),
        permille_(permille),
        random_(random),
        size_(graph.routines.size(), 1) {
    SortMacros();
  }

  void PlanAll() {
    for (Routine& routine : graph_.routines) routine.sites.clear();
    for (int helper : graph_.helpers) PlanHelper(helper);
    for (int leaf : graph_.leaves) PlanLeaf(leaf);
    for (int layer = graph_.depth; layer >= 0; --layer) PlanLayer(layer);
  }

 private:
  void SortMacros() {
    for (std::size_t m = 0; m < macros_.size(); ++m) {
      const Macro& macro = macros_[m];
      int index = static_cast<int>(m);
      if (macro.near_only) {
        near_.push_back(index);
      } else if (!macro.called_params.empty()) {
        handlers_.push_back(index);
      } else if (!macro.Calls()) {
        plain_.push_back(index);
      }
      if (!macro.near_only) usable_.push_back(index);
    }
  }

  Routine& At(int routine) { return graph_.routines[static_cast<std::size_t>(routine)]; }

  void PlanHelper(int helper) {
    int calls = random_.Between(1, 2);
    for (int n = 0; n < calls; ++n) At(helper).sites.push_back(Direct(random_.Pick(graph_.leaves)));
    Measure(helper);
  }

  void PlanLeaf(int leaf) {
    if (At(leaf).kind == RoutineKind::kLeaf && !plain_.empty() && random_.Percent(30)) {
      At(leaf).sites.push_back(Invoke(random_.Pick(plain_), -1));
    }
  }

  void PlanLayer(int layer) {
    std::vector<int> small;
    for (std::size_t r = 0; r < graph_.routines.size(); ++r) {
      int routine = static_cast<int>(r);
      if (!IsCaller(routine) || At(routine).layer != layer) continue;
      PlanCaller(routine);
      if (At(routine).kind == RoutineKind::kTask && size_[r] <= kSmallTree) {
        small.push_back(routine);
      }
    }
    small_deeper_.insert(small_deeper_.end(), small.begin(), small.end());
  }

  bool IsCaller(int routine) {
    RoutineKind kind = At(routine).kind;
    return kind != RoutineKind::kHelper && kind != RoutineKind::kLeaf &&
           kind != RoutineKind::kTable;
  }

  void PlanCaller(int routine) {
    std::vector<CallSite> sites;
    for (int child : At(routine).children) sites.push_back(CallOwned(routine, child));
    for (int n = random_.Between(0, 3); n > 0; --n) {
      if (random_.Permille(permille_)) sites.push_back(CallShared(SharedTarget()));
    }
    for (int n = usable_.empty() ? 0 : random_.Between(0, 2); n > 0; --n) {
      int macro = random_.Pick(usable_);
      // Macros that call something are thinned out with the shared calls.
      if (macros_[static_cast<std::size_t>(macro)].Calls() && !random_.Permille(permille_)) {
        continue;
      }
      sites.push_back(Invoke(macro, LibraryRoutine()));
    }
    random_.Shuffle(sites);
    At(routine).sites = std::move(sites);
    Measure(routine);
  }

  /// A task it owns: called directly, or passed to a macro; the task written right after the
  /// caller may be reached with a macro's "rcall".
  CallSite CallOwned(int routine, int child) {
    if (!near_.empty() && graph_.next_in_file[static_cast<std::size_t>(routine)] == child &&
        random_.Percent(30)) {
      return Invoke(random_.Pick(near_), child);
    }
    return CallShared(child);
  }

  CallSite CallShared(int callee) {
    if (!handlers_.empty() && random_.Percent(25)) return Invoke(random_.Pick(handlers_), callee);
    return Direct(callee);
  }

  int LibraryRoutine() {
    return random_.Percent(30) ? random_.Pick(graph_.helpers) : random_.Pick(graph_.leaves);
  }

  int SharedTarget() {
    if (!small_deeper_.empty() && random_.Percent(25)) return random_.Pick(small_deeper_);
    return LibraryRoutine();
  }

  static CallSite Direct(int callee) {
    CallSite site;
    site.callee = callee;
    return site;
  }

  CallSite Invoke(int macro, int handler) {
    CallSite site;
    site.macro = macro;
    for (Role role : macros_[static_cast<std::size_t>(macro)].roles) {
      site.args.push_back(Arg(role, handler));
    }
    return site;
  }

  MacroArg Arg(Role role, int handler) {
    static const std::vector<std::string> registers = {"tmp0",   "tmp1",   "tmp2", "tmp3", "flags0",
                                                       "flags1", "flags2", "LATB", "LATC", "LATD"};
    switch (role) {
      case Role::kReg:
        return {random_.Pick(registers), -1};
      case Role::kBit:
        return {std::to_string(random_.Below(8)), -1};
      case Role::kValue:
        return {ByteLiteral(random_), -1};
      case Role::kHandler:
        break;
    }
    return {At(handler).name, handler};
  }

  void Measure(int routine) {
    int64_t size = 1;
    for (int callee : Callees(At(routine), macros_)) {
      size += size_[static_cast<std::size_t>(callee)];
    }
    size_[static_cast<std::size_t>(routine)] = std::min(size, kSaturated);
  }

  CallGraph& graph_;
  const std::vector<Macro>& macros_;
  int permille_;
  Random& random_;
  std::vector<int64_t> size_;
  std::vector<int> near_;      // "rcall" their handler
  std::vector<int> handlers_;  // call their handler
  std::vector<int> plain_;     // call nothing
  std::vector<int> usable_;    // any but the near ones
  std::vector<int> small_deeper_;
};

int64_t TreeSize(const CallGraph& graph, const std::vector<Macro>& macros, int routine,
                 std::vector<int64_t>& memo) {
  int64_t& known = memo[static_cast<std::size_t>(routine)];
  if (known > 0) return known;
  int64_t size = 1;
  for (int callee : Callees(graph.routines[static_cast<std::size_t>(routine)], macros)) {
    size = std::min(size + TreeSize(graph, macros, callee, memo), kSaturated);
  }
  known = size;
  return size;
}

}  // namespace

std::vector<int> Callees(const Routine& routine, const std::vector<Macro>& macros) {
  std::vector<int> callees;
  for (const CallSite& site : routine.sites) {
    if (site.macro < 0) {
      callees.push_back(site.callee);
      continue;
    }
    const Macro& macro = macros[static_cast<std::size_t>(site.macro)];
    callees.insert(callees.end(), macro.fixed_callees.begin(), macro.fixed_callees.end());
    for (int param : macro.called_params) {
      callees.push_back(site.args[static_cast<std::size_t>(param)].routine);
    }
  }
  std::sort(callees.begin(), callees.end());
  callees.erase(std::unique(callees.begin(), callees.end()), callees.end());
  return callees;
}

int64_t HierarchyEntries(const CallGraph& graph, const std::vector<Macro>& macros) {
  std::vector<int64_t> memo(graph.routines.size(), 0);
  int64_t entries = 0;
  for (int root : {CallGraph::kMain, CallGraph::kLowIsr, CallGraph::kHighIsr}) {
    entries += TreeSize(graph, macros, root, memo);
  }
  return entries;
}

int64_t PlanCalls(CallGraph& graph, const std::vector<Macro>& macros, Random& random) {
  // Each attempt keeps three quarters of the shared calls of the one before.
  for (int permille = 1000; permille > 0; permille = permille * 3 / 4) {
    Random attempt = random.Fork(static_cast<uint64_t>(permille));
    Planner(graph, macros, permille, attempt).PlanAll();
    int64_t entries = HierarchyEntries(graph, macros);
    if (entries <= kHierarchyBudget) return entries;
  }
  Random attempt = random.Fork(0);
  Planner(graph, macros, 0, attempt).PlanAll();
  int64_t entries = HierarchyEntries(graph, macros);
  if (entries > kHierarchyBudget) {
    throw std::runtime_error("the call tree alone gives " + std::to_string(entries) +
                             " hierarchy entries; ask for fewer lines");
  }
  return entries;
}

}  // namespace plindo::gen
