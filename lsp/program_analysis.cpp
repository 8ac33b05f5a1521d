#include "lsp/program_analysis.h"

#include "engine/common/quiet_host.h"
#include "engine/common/text.h"
#include "engine/run/process_file.h"
#include "lsp/no_text_sink.h"
#include "lsp/uri.h"
#include "lsp/utf16_columns.h"

namespace plindo {
namespace {

RunResult Run(FileSystem& files, const Program& program, bool flow) {
  Settings settings = program.settings;
  settings.auto_update = false;
  settings.flow_analysis = flow;
  QuietHost host(program.folder);
  RunContext ctx(settings, files, host);
  NoTextSink no_text;
  return ProcessFile(ctx, no_text, program.folder, program.file);
}

std::optional<Hierarchy> TreeOf(const RunResult& run) {
  if (run.outcome == RunOutcome::kFailed || run.outcome == RunOutcome::kMainNotFound) {
    return std::nullopt;
  }
  return run.hierarchy;
}

}  // namespace

int32_t ProgramAnalysis::FileIndex(const std::string& path) const {
  const std::string plain = PlainPath(path);
  for (std::size_t i = 0; i < index.files.size(); ++i) {
    if (PlainPath(index.files[i]) == plain) return static_cast<int32_t>(i);
  }
  return -1;
}

int32_t ProgramAnalysis::Routine(const std::string& name) const {
  if (!flow.flow) return -1;
  const std::vector<FlowRoutine>& routines = flow.flow->graph.routines;
  for (std::size_t i = 0; i < routines.size(); ++i) {
    if (routines[i].name == name && routines[i].start >= 0) return static_cast<int32_t>(i);
  }
  return -1;
}

ProgramAnalysis AnalyzeProgram(FileSystem& files, const Program& program, bool classic,
                               bool utf16) {
  ProgramAnalysis analysis;
  analysis.program = program;
  analysis.chosen_path = PlainPath(JoinPath(program.folder, program.file));
  analysis.flow = Run(files, program, true);
  const RunResult chosen = classic ? Run(files, program, false) : analysis.flow;
  analysis.hierarchy = TreeOf(chosen);
  analysis.warnings = chosen.warnings;
  analysis.failure = chosen.failure;
  std::vector<std::string> read = {analysis.chosen_path};
  if (analysis.flow.flow && !analysis.flow.flow->files.empty()) {
    read.clear();
    for (const std::string& file : analysis.flow.flow->files) read.push_back(PlainPath(file));
  }
  Settings settings = program.settings;
  QuietHost host(program.folder);
  RunContext ctx(settings, files, host);
  try {
    analysis.index = BuildCrossReference(ctx, read);
    if (utf16) CountColumnsInUtf16(files, analysis.index);
  } catch (const std::exception&) {
    // A file that went away since the run leaves the program without names, but with its
    // files, where the run's places point.
    analysis.index = CrossReference{};
    analysis.index.files = read;
  }
  return analysis;
}

}  // namespace plindo
