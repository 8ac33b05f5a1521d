#pragma once

#include <cstdio>
#include <string>

#include "cli/cli_options.h"
#include "engine/common/run_context.h"
#include "engine/run/process_file.h"
#include "platform/text_sink.h"

namespace plindo {

inline constexpr int kExitDone = 0;
inline constexpr int kExitMainNotFound = 1;
inline constexpr int kExitUsage = 2;
inline constexpr int kExitFailed = 3;
inline constexpr int kExitStale = 4;
inline constexpr int kExitStackLimit = 5;
/// The worst case within the limit is a lower bound only: something on the way was guessed.
inline constexpr int kExitLowerBound = 6;

/// Takes the tree text where another output stands in for it (json, dot, --check).
class DiscardingText : public TextSink {
 public:
  bool SetText(const std::string&) override { return true; }
  bool WantsText() const override { return false; }
};

/// Whether the tree text itself goes to standard output.
bool PrintsTree(const CliOptions& options);

/// After the run: the json or dot output, the --check comparison and the --max-stack gate;
/// returns the exit code.
int FinishRun(const CliOptions& options, RunContext& ctx, const RunResult& result,
              const std::string& chosen_path, std::FILE* out, std::FILE* err);

/// A unified diff of two texts as one hunk around what differs ("" when they are equal).
std::string UnifiedDiff(const std::string& before, const std::string& after,
                        const std::string& name);

}  // namespace plindo
