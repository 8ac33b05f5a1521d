#pragma once

#include "engine/analysis_state.h"
#include "engine/host.h"
#include "engine/line_ends.h"
#include "platform/file_system.h"

namespace plindo {

/// What every pass works with: the one analysis state and the services around it.
struct RunContext {
  AnalysisState& state;
  FileSystem& files;
  Host& host;
  LineEnds line_ends = kNativeLineEnds;

  /// Shows "  " + file name + text, the form of every progress text.
  void Status(const std::string& sFName, const std::string& text) const {
    host.SetStatus("  " + sFName + text);
  }
};

}  // namespace plindo
