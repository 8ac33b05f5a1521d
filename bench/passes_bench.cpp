// Micro-benchmarks of the tokenizer and of each pass of a run, on the generated projects of
// bench/run (100k and 1M lines), and of whole analyses, also on a macro-heavy source.
//
//   plindo_passes_bench --benchmark_filter=/100k
//
// Each pass is timed alone: the passes before it run once, outside the timing, and every
// iteration starts from a copy of the state they left. Projects are generated on first use
// into the temporary folder, the same bytes on every run.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "bench/generator/project_writer.h"
#include "engine/classic/duplicate_removal.h"
#include "engine/classic/first_pass.h"
#include "engine/classic/generate_hierarchy.h"
#include "engine/classic/macro_calls.h"
#include "engine/classic/macro_expansion.h"
#include "engine/classic/subroutine_calls.h"
#include "engine/common/file_reading.h"
#include "engine/common/run_context.h"
#include "engine/common/text.h"
#include "engine/common/tokenizer.h"
#include "engine/run/process_file.h"
#include "platform/file_system.h"
#include "platform/mplab_path.h"

namespace plindo {
namespace {

constexpr char kMainFile[] = "main.asm";
constexpr uint64_t kSeed = 1;

/// A host that shows nothing: the status line is not what is being timed.
class QuietHost : public Host {
 public:
  explicit QuietHost(std::string folder) : folder_(std::move(folder)) {}
  void SetStatus(const std::string&) override {}
  void SetBusy(bool) override {}
  std::string CurrentFolder() const override { return folder_; }
  void ShowOutcome(const RunResult&, const std::string&) override {}

 private:
  std::string folder_;
};

class DiscardingSink : public TextSink {
 public:
  bool SetText(const std::string& text) override {
    benchmark::DoNotOptimize(text.data());
    return true;
  }
};

/// The shape of a generated project and, once generated, its folder.
struct Project {
  std::string label;
  gen::GeneratorOptions options;
};

/// The folder of the generated project, generated on first use.
const std::string& FolderOf(const Project& project) {
  static std::map<std::string, std::string> folders;
  auto found = folders.find(project.label);
  if (found != folders.end()) return found->second;
  std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("plindo-passes-bench-" + project.label);
  std::filesystem::remove_all(folder);
  gen::GeneratorOptions options = project.options;
  options.out = folder.string();
  gen::GenerateProject(options);
  return folders.emplace(project.label, options.out).first->second;
}

enum class Pass {
  kFirstPass,
  kGetMacroCalls,
  kExpandMacros,
  kRemoveMacroDuplicates,
  kGetSubCalls,
  kRemoveSubDuplicates,
  kGenerateHierarchy,
};

/// What the passes of one run hand each other: the passes before the one timed leave it.
struct Results {
  FirstPassResult first;
  MacroChains chains;
  Subroutines subs;
};

/// The settings and services of one run, as the command line sets them up.
struct Run {
  explicit Run(const std::string& run_folder) : folder(run_folder), host(run_folder) {
    settings.standard_include_folder = GetMplabPath();
    settings.auto_update = false;
    ctx.file_name = kMainFile;
  }

  /// The results every run starts from.
  void Start() { results = {}; }

  void Do(Pass pass) {
    MacroTable& macros = results.first.macros;
    switch (pass) {
      case Pass::kFirstPass:
        results.first = FirstPass(ctx, JoinPath(folder, kMainFile));
        break;
      case Pass::kGetMacroCalls:
        GetMacroCalls(ctx, results.first.files, macros);
        break;
      case Pass::kExpandMacros:
        while (ExpandMacros(ctx, macros, results.chains)) {
        }
        break;
      case Pass::kRemoveMacroDuplicates:
        RemoveMacroDuplicates(ctx, macros);
        break;
      case Pass::kGetSubCalls:
        results.subs = GetSubCalls(ctx, results.first.files, macros);
        break;
      case Pass::kRemoveSubDuplicates:
        RemoveSubDuplicates(ctx, results.subs);
        break;
      case Pass::kGenerateHierarchy:
        benchmark::DoNotOptimize(GenerateHierarchy(ctx, results.subs));
        break;
    }
  }

  /// Starts a run and does every pass before `pass`.
  void PrepareFor(Pass pass) {
    Start();
    for (int earlier = 0; earlier < static_cast<int>(pass); ++earlier) {
      Do(static_cast<Pass>(earlier));
    }
  }

  std::string folder;
  Settings settings;
  Results results;
  RealFileSystem files;
  QuietHost host;
  RunContext ctx{settings, files, host};
};

/// Every line of every file a run reads, as the passes read them.
std::vector<std::string> ProjectLines(Run& run) {
  run.PrepareFor(Pass::kGetMacroCalls);
  std::vector<std::string> lines;
  for (const std::string& path : run.results.first.files.paths.Entries()) {
    LineReader reader(run.files, path);
    std::string_view line;
    while (reader.Next(line)) lines.emplace_back(line);
  }
  return lines;
}

void BM_ParseLine(benchmark::State& timing, const Project* project) {
  Run run(FolderOf(*project));
  std::vector<std::string> lines = ProjectLines(run);
  std::size_t bytes = 0;
  for (const std::string& line : lines) bytes += line.size();
  TokenList tokens;
  for (auto _ : timing) {
    for (const std::string& line : lines) {
      ParseLine(line, tokens);
      benchmark::DoNotOptimize(tokens.Count());
    }
  }
  timing.SetBytesProcessed(static_cast<int64_t>(timing.iterations() * bytes));
  timing.counters["lines"] = benchmark::Counter(static_cast<double>(lines.size()),
                                                benchmark::Counter::kIsIterationInvariantRate);
}

void BM_Pass(benchmark::State& timing, Pass pass, const Project* project) {
  Run run(FolderOf(*project));
  run.PrepareFor(pass);
  const Results before = run.results;
  for (auto _ : timing) {
    timing.PauseTiming();
    run.results = before;
    timing.ResumeTiming();
    run.Do(pass);
  }
}

/// Every pass of the call analysis, from the reset up to RemoveSubDuplicates.
void BM_PassesToRemoveSubDuplicates(benchmark::State& timing, const Project* project) {
  Run run(FolderOf(*project));
  for (auto _ : timing) run.PrepareFor(Pass::kGenerateHierarchy);
  timing.counters["labels"] = static_cast<double>(run.results.subs.labels.Count());
  timing.counters["macros"] = static_cast<double>(run.results.first.macros.names.Count());
}

/// A whole run as the command line makes it, the hierarchy text included.
void BM_ProcessFile(benchmark::State& timing, const Project* project) {
  Run run(FolderOf(*project));
  DiscardingSink sink;
  std::size_t entries = 0;
  for (auto _ : timing) {
    RunResult result = ProcessFile(run.ctx, sink, run.folder, kMainFile);
    if (result.outcome != RunOutcome::kTextOut) timing.SkipWithError(result.failure.reason.c_str());
    entries = result.hierarchy.entries.size();
  }
  timing.counters["entries"] = static_cast<double>(entries);
}

struct NamedPass {
  const char* name;
  Pass pass;
};

/// The tokenizer and each pass on one project.
void RegisterPasses(const Project& project) {
  static const NamedPass kPasses[] = {
      {"FirstPass", Pass::kFirstPass},
      {"GetMacroCalls", Pass::kGetMacroCalls},
      {"ExpandMacros", Pass::kExpandMacros},
      {"RemoveMacroDuplicates", Pass::kRemoveMacroDuplicates},
      {"GetSubCalls", Pass::kGetSubCalls},
      {"RemoveSubDuplicates", Pass::kRemoveSubDuplicates},
      {"GenerateHierarchy", Pass::kGenerateHierarchy},
  };
  std::string suffix = "/" + project.label;
  benchmark::RegisterBenchmark(("ParseLine" + suffix).c_str(), BM_ParseLine, &project)
      ->Unit(benchmark::kMillisecond);
  for (const NamedPass& named : kPasses) {
    benchmark::RegisterBenchmark((named.name + suffix).c_str(), BM_Pass, named.pass, &project)
        ->Unit(benchmark::kMillisecond);
  }
}

/// Whole analyses: up to the hierarchy, and the run as the command line makes it.
void RegisterRuns(const std::vector<const Project*>& projects) {
  for (const Project* project : projects) {
    benchmark::RegisterBenchmark(("PassesToRemoveSubDuplicates/" + project->label).c_str(),
                                 BM_PassesToRemoveSubDuplicates, project)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("ProcessFile/" + project->label).c_str(), BM_ProcessFile, project)
        ->Unit(benchmark::kMillisecond);
  }
}

}  // namespace
}  // namespace plindo

int main(int argc, char** argv) {
  // The 100k- and 1M-line projects of bench/run, and a source of 200,000 lines with 2,000
  // macros and 20,000 labels for the call analysis.
  static const plindo::Project typical{"100k", {100000, plindo::kSeed, "", -1, -1}};
  static const plindo::Project large{"1M", {1000000, plindo::kSeed, "", -1, -1}};
  static const plindo::Project macro_heavy{"200k-2000macros-20000labels",
                                           {200000, plindo::kSeed, "", 2000, 20000}};
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  plindo::RegisterPasses(typical);
  plindo::RegisterPasses(large);
  plindo::RegisterRuns({&typical, &large, &macro_heavy});
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
