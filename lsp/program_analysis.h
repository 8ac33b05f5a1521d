#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/common/hierarchy.h"
#include "engine/common/warnings.h"
#include "engine/index/cross_reference.h"
#include "engine/run/run_result.h"
#include "lsp/programs.h"

namespace plindo {

/// What the server knows of a program after a run: the flow analysis (routines, calls,
/// depths), the tree and warnings of the analysis the user chose, and where every name is.
struct ProgramAnalysis {
  Program program;
  std::string chosen_path;
  RunResult flow;  // the run of the flow analysis
  /// The tree of the chosen analysis; no value when the run found no main routine or failed.
  std::optional<Hierarchy> hierarchy;
  std::vector<Warning> warnings;  // of the chosen analysis
  RunFailure failure;             // of the chosen analysis; reason "" when it did not fail
  CrossReference index;

  /// The index of `path` among the files read, -1 when the program does not read it.
  int32_t FileIndex(const std::string& path) const;
  /// The routine of the flow graph called `name`, -1 when there is none.
  int32_t Routine(const std::string& name) const;
};

/// Every program of the workspace as one run left it. A program no edit touched is shared
/// with the runs before, not copied.
using Analyses = std::vector<std::shared_ptr<const ProgramAnalysis>>;

/// Runs the flow analysis of `program` (and the classic one when `classic`), writing
/// nothing, and indexes its names, their columns in UTF-16 code units when `utf16`, else in
/// bytes.
ProgramAnalysis AnalyzeProgram(FileSystem& files, const Program& program, bool classic, bool utf16);

}  // namespace plindo
