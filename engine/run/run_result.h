#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/common/hierarchy.h"
#include "engine/common/processor.h"
#include "engine/common/warnings.h"
#include "engine/flow/flow_analysis.h"

namespace plindo {

/// How a run ended. kTextOut: the hierarchy went to the front end's text sink.
enum class RunOutcome { kUpdated, kTextOut, kMainNotFound, kFailed };

/// What ended a failed run: the file and line concerned where known ("" and 0 where not),
/// and the text that says what went wrong.
struct RunFailure {
  std::string file;
  int64_t line = 0;
  std::string reason;
};

/// The outcome of a run, for the front end to word.
struct RunResult {
  RunOutcome outcome = RunOutcome::kFailed;
  Hierarchy hierarchy;     // empty unless the hierarchy was made
  std::string backup;      // kUpdated: where the chosen file's earlier content is kept
  bool unchanged = false;  // kUpdated: the file held this block already; nothing written
  bool marker = false;     // the chosen file holds the marker line
  /// kMainNotFound: up to five labels that look like entry points (reached by no call, and
  /// with the flow analysis by no jump, and calling others).
  std::vector<std::string> entry_candidates;
  RunFailure failure;  // kFailed only
  std::vector<Warning> warnings;
  /// The files the run read, the chosen file first.
  std::vector<std::string> files;
  /// The processor the source, the project or the user names; family kUnknown when none does.
  Processor processor;
  std::optional<FlowAnalysis> flow;  // the flow analysis, when it was chosen
};

}  // namespace plindo
