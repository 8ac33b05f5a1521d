#include "engine/flow/flow_analysis.h"

#include <algorithm>
#include <cstddef>
#include <numeric>
#include <tuple>
#include <vector>

#include "engine/flow/flow_program.h"

namespace plindo {
namespace {

class TreeBuilder {
 public:
  explicit TreeBuilder(const FlowGraph& graph)
      : graph_(graph),
        on_path_(graph.routines.size(), 0),
        expanded_in_(graph.routines.size(), kNoRoot) {}

  void AddTree(const FlowRoot& root) {
    hierarchy_.roots.push_back({root.kind, hierarchy_.entries.size()});
    ++root_;
    Append(root.routine, 0, EdgeKind::kCall, false);
    Enter(root.routine);
    while (!stack_.empty()) {
      Frame& top = stack_.back();
      const std::vector<FlowEdge>& edges = graph_.routines[top.routine].edges;
      if (top.next == edges.size()) {
        --on_path_[top.routine];
        stack_.pop_back();
        continue;
      }
      const FlowEdge& edge = edges[top.next++];
      // A routine already on the path is a leaf: a cycle would never end. One whose subtree
      // this root's tree shows already is shown again by name alone, so that the tree grows
      // with the routines, not with the paths through them.
      const bool on_path = on_path_[edge.target] != 0;
      const bool seen = !on_path && !graph_.routines[edge.target].edges.empty() &&
                        expanded_in_[edge.target] == root_;
      Append(edge.target, static_cast<int32_t>(stack_.size()), edge.kind, seen);
      if (!on_path && !seen) Enter(edge.target);
    }
  }

  Hierarchy Take() { return std::move(hierarchy_); }

 private:
  struct Frame {
    int32_t routine;
    std::size_t next;
  };

  void Enter(int32_t routine) {
    stack_.push_back({routine, 0});
    ++on_path_[routine];
    expanded_in_[routine] = root_;
  }

  // No limit on the entries: with each subtree shown once per root the tree grows with the
  // calls of the program, not with the paths through them.
  void Append(int32_t routine, int32_t level, EdgeKind kind, bool seen) {
    hierarchy_.entries.push_back({graph_.routines[routine].name, level, kind == EdgeKind::kJump,
                                  seen, kind == EdgeKind::kDeclared});
  }

  const FlowGraph& graph_;
  Hierarchy hierarchy_;
  std::vector<Frame> stack_;
  static constexpr int32_t kNoRoot = -1;
  std::vector<int32_t> on_path_;  // per routine: how often it stands on the path
  // Per routine: the last root whose tree shows its subtree.
  std::vector<int32_t> expanded_in_;
  int32_t root_ = kNoRoot;
};

/// A statement of a macro is read once for each expansion; its warnings are told once.
void DropRepeatedWarnings(std::vector<Warning>& warnings) {
  const auto key = [&warnings](std::size_t i) {
    return std::tie(warnings[i].line, warnings[i].file, warnings[i].message);
  };
  // In the order of place and text, the repeats of a warning follow its first telling.
  std::vector<std::size_t> order(warnings.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(),
                   [&key](std::size_t a, std::size_t b) { return key(a) < key(b); });
  std::vector<bool> repeated(warnings.size(), false);
  for (std::size_t k = 1; k < order.size(); ++k) {
    repeated[order[k]] = key(order[k]) == key(order[k - 1]);
  }
  std::size_t kept = 0;
  for (std::size_t i = 0; i < warnings.size(); ++i) {
    if (repeated[i]) continue;
    if (kept != i) warnings[kept] = std::move(warnings[i]);
    ++kept;
  }
  warnings.erase(warnings.begin() + static_cast<std::ptrdiff_t>(kept), warnings.end());
}

}  // namespace

FlowAnalysis AnalyzeFlow(RunContext& ctx, const std::string& chosen_path) {
  FlowProgram program = ReadFlowProgram(ctx, chosen_path);
  FlowAnalysis analysis;
  analysis.marker_found = program.holds_marker;
  ctx.Status(": Following the Control Flow...");
  analysis.graph = BuildFlowGraph(ctx, program);
  ComputeDepths(analysis.graph);
  if (program.processor.name.empty()) {
    ctx.Warn("processor", program.files.front(), 0,
             "no processor named; PIC18's " + std::to_string(kPic18StackLevels) +
                 " stack levels assumed");
  }
  analysis.worst = WorstCaseOf(analysis.graph, program.processor);
  for (const std::vector<std::string>& cycle : analysis.graph.recursions) {
    std::string names;
    for (const std::string& name : cycle) names += (names.empty() ? "" : " -> ") + name;
    ctx.Warn("recursion", program.files.front(), 0, "recursion: " + names + " -> " + cycle.front());
  }
  DropRepeatedWarnings(ctx.warnings);
  analysis.processor = program.processor;
  analysis.files = std::move(program.files);
  analysis.inactive_lines = std::move(program.inactive_lines);
  return analysis;
}

std::optional<Hierarchy> FlowHierarchy(RunContext& ctx, const FlowAnalysis& analysis) {
  if (analysis.graph.roots.empty()) {
    ctx.Status(": Terminated, Main not found!");
    return std::nullopt;
  }
  TreeBuilder builder(analysis.graph);
  for (const FlowRoot& root : analysis.graph.roots) builder.AddTree(root);
  Hierarchy hierarchy = builder.Take();
  hierarchy.notes.push_back(StackLine(analysis.graph, analysis.worst, analysis.processor));
  for (const Assumption& assumption : analysis.worst.assumptions) {
    hierarchy.notes.push_back(AssumptionLine(assumption));
  }
  return hierarchy;
}

}  // namespace plindo
