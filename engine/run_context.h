#pragma once

#include <string>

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

  /// Shows "  " + file name + the parts, the form of every progress text.
  template <typename... Parts>
  void Status(const std::string& sFName, const Parts&... parts) const {
    if (!host.ShowsProgress()) return;
    std::string text = "  ";
    text += sFName;
    (text += ... += parts);
    host.SetStatus(text);
  }
};

}  // namespace plindo
