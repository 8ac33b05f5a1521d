#pragma once

#include <string>

#include "engine/run_context.h"
#include "platform/clipboard.h"

namespace plindo {

enum class RunOutcome { kUpdated, kCopied, kMainNotFound, kFailed };

struct RunResult {
  RunOutcome outcome = RunOutcome::kFailed;
  /// The final status text; for a failure it names the file and what went wrong.
  std::string status;
};

/// The passes from the first pass to the removal of the subroutines' repeats, on the files
/// queued in lstFiles.
void AnalyzeCalls(RunContext& ctx, const std::string& sFName);

/// One analysis run of the file sFName in the folder sPath, from the reset of the state to
/// the hierarchy in the file or on the clipboard. Never throws: a failure ends the run with
/// the busy pointer gone and a status text that says what failed.
RunResult ProcessFile(RunContext& ctx, Clipboard& clipboard, const std::string& sPath,
                      const std::string& sFName);

}  // namespace plindo
