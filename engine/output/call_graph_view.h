#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/common/hierarchy.h"
#include "engine/common/processor.h"
#include "engine/common/warnings.h"
#include "engine/common/worst_case.h"
#include "engine/flow/flow_analysis.h"

namespace plindo {

/// A line of a source file, counted from 1.
struct ViewPlace {
  std::string file;
  int64_t line = 0;
};

/// One routine as the outputs for tools show it.
struct ViewRoutine {
  std::string name;
  std::string file;  // "" where the analysis does not know it
  int64_t line = 0;
  std::vector<std::string> calls;  // in the order of the tree
  std::vector<std::string> jumps;
  /// The calls pic-as FNCALL lines declare where the code shows none.
  std::vector<std::string> declared;
  /// Where each of `calls`, `jumps` and `declared` is written, beside them; empty with the
  /// classic analysis, which keeps no places.
  std::vector<ViewPlace> call_places;
  std::vector<ViewPlace> jump_places;
  std::vector<ViewPlace> declared_places;
  int depth = 0;
  bool bounded = true;
};

struct ViewRoot {
  RootKind kind = RootKind::kMain;
  std::string name;
  int depth = 0;
  bool bounded = true;
  std::vector<std::string> path;  // the deepest chain of names, the root first
};

/// What either analysis found, in one shape for the JSON and DOT outputs: the routines the
/// roots reach, the roots, the worst case of the return stack.
struct CallGraphView {
  std::string file;
  bool flow = false;
  std::optional<std::string> processor;
  std::vector<ViewRoot> roots;
  WorstCase worst;
  std::vector<ViewRoutine> routines;
  /// Pairs of names whose call closes a recursion.
  std::vector<std::pair<std::string, std::string>> recursion_edges;
  std::vector<std::string> unreached;
  /// Each root's depth, the worst case, the limit and the processor in one line, as the flow
  /// tree ends with.
  std::string stack_line;
};

/// The view of an analysis that made a hierarchy: the flow analysis' graph where it ran, else
/// the classic tree, whose depths are those of the tree (each level one call) against the
/// limit of `processor`, the processor the run names.
CallGraphView ViewOf(const Hierarchy& hierarchy, const Processor& processor,
                     const std::optional<FlowAnalysis>& flow, const std::string& file);

/// The name of a root's kind in the outputs: "main", "interrupt", "interrupt-low",
/// "interrupt-high".
const char* RootKindName(RootKind kind);

}  // namespace plindo
