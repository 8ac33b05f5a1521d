#include "cli/cli_app.h"

#include "cli/cli_options.h"
#include "cli/console_host.h"
#include "engine/analysis_state.h"
#include "engine/process_file.h"
#include "engine/text.h"
#include "platform/file_system.h"
#include "platform/mplab_path.h"
#include "plindo/version.h"

namespace plindo {
namespace {

constexpr int kExitDone = 0;
constexpr int kExitMainNotFound = 1;
constexpr int kExitUsage = 2;
constexpr int kExitFailed = 3;

void PrintLine(std::FILE* stream, const std::string& text) {
  std::fprintf(stream, "%s\n", text.c_str());
}

/// The status text without its two leading blanks.
std::string Message(const std::string& status) {
  return status.rfind("  ", 0) == 0 ? status.substr(2) : status;
}

std::string IncludeFolder(const CliOptions& options) {
  if (!options.include_dir) return GetMplabPath();
  const std::string& dir = *options.include_dir;
  // Names are appended to this folder directly, so it needs its separator.
  std::string folder = dir;
  if (!folder.empty() && folder.back() != kPathSeparator) folder += kPathSeparator;
  return folder;
}

}  // namespace

int RunCli(const std::vector<std::string>& args, std::FILE* out, std::FILE* err) {
  ParsedOptions parsed = ParseCliOptions(args);
  if (!parsed.error.empty()) {
    PrintLine(err, "plindo-cli: " + parsed.error);
    std::fputs(kCliUsage, err);
    return kExitUsage;
  }
  const CliOptions& options = parsed.options;
  if (options.help) {
    std::fputs(kCliUsage, out);
    return kExitDone;
  }
  if (options.version) {
    PrintLine(out, std::string("plindo-cli ") + kVersionText);
    return kExitDone;
  }

  AnalysisState state;
  state.sMainLabel = options.main_label;
  state.sIntLabel = options.int_label;
  state.sIntLowLabel = options.int_low_label;
  state.sIntHighLabel = options.int_high_label;
  state.sMplabPath = IncludeFolder(options);

  std::string folder = FolderOf(options.file);
  // A bare name lies in the working folder; "/name" lies in the root, which the join restores.
  if (folder.empty() && options.file.front() != kPathSeparator) folder.push_back('.');
  ConsoleHost host(err, options.verbose, options.update, folder);
  RealFileSystem files;
  RunContext ctx{state, files, host};
  StreamClipboard clipboard(out);
  RunResult result = ProcessFile(ctx, clipboard, folder, BareName(options.file));

  switch (result.outcome) {
    case RunOutcome::kUpdated:
    case RunOutcome::kCopied:
      return kExitDone;
    case RunOutcome::kMainNotFound:
      if (!options.verbose) PrintLine(err, Message(result.status));
      return kExitMainNotFound;
    case RunOutcome::kFailed:
      if (!options.verbose) PrintLine(err, Message(result.status));
      return kExitFailed;
  }
  return kExitFailed;
}

}  // namespace plindo
