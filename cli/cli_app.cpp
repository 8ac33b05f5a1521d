#include "cli/cli_app.h"

#include "cli/cli_options.h"
#include "cli/console_host.h"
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
    std::fputs(CliUsage().c_str(), err);
    return kExitUsage;
  }
  const CliOptions& options = parsed.options;
  if (options.help) {
    std::fputs(CliUsage().c_str(), out);
    return kExitDone;
  }
  if (options.version) {
    PrintLine(out, std::string("plindo-cli ") + kVersionText);
    return kExitDone;
  }

  Settings settings = options.settings;
  settings.sMplabPath = IncludeFolder(options);
  settings.bAutoUpdate = options.update;

  std::string folder = FolderOf(options.file);
  // A bare name lies in the working folder; "/name" lies in the root, which the join restores.
  if (folder.empty() && options.file.front() != kPathSeparator) folder.push_back('.');
  ConsoleHost host(err, options.verbose, folder);
  RealFileSystem files;
  RunContext ctx{settings, files, host};
  StreamClipboard clipboard(out);
  const std::string sFName = BareName(options.file);
  const RunResult result = ProcessFile(ctx, clipboard, folder, sFName);
  switch (result.outcome) {
    case RunOutcome::kUpdated:
    case RunOutcome::kTextOut:
      return kExitDone;
    case RunOutcome::kMainNotFound:
      return kExitMainNotFound;
    case RunOutcome::kFailed:
      break;
  }
  return kExitFailed;
}

}  // namespace plindo
