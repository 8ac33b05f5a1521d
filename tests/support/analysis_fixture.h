#pragma once

#include <string>

#include "engine/analysis_state.h"
#include "engine/process_file.h"
#include "engine/run_context.h"
#include "tests/support/failing_file_system.h"
#include "tests/support/fake_host.h"
#include "tests/support/temp_folder.h"

namespace plindo {

/// A temporary project folder with an analysis state and recording services around it.
struct AnalysisFixture {
  explicit AnalysisFixture(LineEnds line_ends = kNativeLineEnds)
      : ctx{state, files, host, line_ends} {
    host.folder = folder.Path();
  }

  /// Resets the state and queues `name` as the chosen file, as a run starts.
  void Queue(const std::string& name) {
    state.Reset();
    state.lstFiles.Add(folder / name);
  }

  RunResult Run(const std::string& name) {
    return ProcessFile(ctx, clipboard, folder.Path(), name);
  }

  TempFolder folder;
  AnalysisState state;
  FailingFileSystem files;
  FakeHost host;
  MemoryClipboard clipboard;
  RunContext ctx;
};

}  // namespace plindo
