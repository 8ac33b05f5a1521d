#pragma once

#include <string>

#include "engine/classic/call_analysis.h"
#include "engine/common/run_context.h"
#include "engine/common/settings.h"
#include "engine/run/process_file.h"
#include "tests/support/failing_file_system.h"
#include "tests/support/fake_host.h"
#include "tests/support/temp_folder.h"

namespace plindo {

/// A temporary project folder with settings and recording services around it.
struct AnalysisFixture {
  AnalysisFixture() : ctx(settings, files, host) {
    host.folder = folder.Path();
    ctx.file_name = "main.asm";  // the file most tests analyse, for passes run one by one
  }

  RunResult Run(const std::string& name) {
    return ProcessFile(ctx, clipboard, folder.Path(), name);
  }

  /// The call analysis of the file `name` in the folder, as a run makes it.
  CallAnalysis Analyze(const std::string& name) {
    ctx.file_name = name;
    return AnalyzeCalls(ctx, folder / name);
  }

  TempFolder folder;
  Settings settings;
  FailingFileSystem files;
  FakeHost host;
  MemoryTextSink clipboard;
  RunContext ctx;
};

}  // namespace plindo
