#include "cli/cli_app.h"

#include "cli/cli_options.h"
#include "cli/console_host.h"
#include "cli/console_text.h"
#include "cli/run_outputs.h"
#include "engine/common/errors.h"
#include "engine/common/text.h"
#include "engine/project/mplab_project.h"
#include "engine/project/project_run.h"
#include "engine/run/process_file.h"
#include "platform/file_system.h"
#include "platform/mplab_path.h"
#include "plindo/version.h"

namespace plindo {
namespace {

// Windows takes "/" as well as its own separator.
bool IsSeparator(char c) { return c == kPathSeparator || c == '/'; }
bool EndsInSeparator(const std::string& path) { return IsSeparator(path.back()); }

std::string IncludeFolder(const CliOptions& options) {
  if (!options.include_dir) return GetMplabPath();
  const std::string& dir = *options.include_dir;
  // Names are appended to this folder directly, so it needs its separator.
  std::string folder = dir;
  if (!folder.empty() && !EndsInSeparator(folder)) folder += kPathSeparator;
  return folder;
}

/// Reads the project of --project into the settings and names the chosen file in `file`;
/// false, after saying why, when the project cannot be read.
bool UseProjectOption(const CliOptions& options, FileSystem& files, Settings& settings,
                      std::string& file, std::FILE* err) {
  try {
    const MplabProject project = ReadMplabProject(files, *options.project);
    ProjectChoice choice = UseProject(files, project, file, settings);
    file = std::move(choice.file);
    for (const std::string& source : choice.left_alone) {
      PrintLine(err, source +
                         ": holds a marker line but lies outside the project's folder, so "
                         "the update leaves it alone; name it as FILE to update it");
    }
    if (options.verbose) {
      const std::string configuration =
          project.configuration.empty() ? "" : "configuration " + project.configuration + ", ";
      PrintLine(err, "  " + project.file + ": " + configuration +
                         std::to_string(project.sources.size()) + " source files, chosen " + file);
    }
    return true;
  } catch (const PlindoError& error) {
    PrintLine(err, error.what());
    return false;
  }
}

}  // namespace

int RunCli(const std::vector<std::string>& args, std::FILE* out, std::FILE* err) {
  ParsedOptions parsed = ParseCliOptions(args);
  if (!parsed.error.empty()) {
    PrintLine(err, "plindo-cli: " + parsed.error);
    PrintText(err, CliUsage());
    return kExitUsage;
  }
  const CliOptions& options = parsed.options;
  if (options.help) {
    PrintText(out, CliUsage());
    return kExitDone;
  }
  if (options.version) {
    PrintLine(out, std::string("plindo-cli ") + kVersionText);
    return kExitDone;
  }

  Settings settings = options.settings;
  settings.standard_include_folder = IncludeFolder(options);
  settings.auto_update = options.update && !options.check;
  RealFileSystem files;
  std::string file = options.file;
  if (options.project && !UseProjectOption(options, files, settings, file, err)) {
    return kExitFailed;
  }

  std::string folder = FolderOf(file);
  // A bare name lies in the working folder; "/name" lies in the root, which the join restores.
  if (folder.empty() && !IsSeparator(file.front())) folder.push_back('.');
  ConsoleHost host(err, options.verbose, folder, settings.main_label);
  RunContext ctx{settings, files, host};
  StreamTextSink stream(out);
  DiscardingText discard;
  TextSink& text_sink = PrintsTree(options) ? static_cast<TextSink&>(stream) : discard;
  const std::string file_name = BareName(file);
  const RunResult result = ProcessFile(ctx, text_sink, folder, file_name);
  return FinishRun(options, ctx, result, JoinPath(folder, file_name), out, err);
}

}  // namespace plindo
