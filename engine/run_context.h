#pragma once

#include <string>

#include "engine/host.h"
#include "engine/line_ends.h"
#include "engine/settings.h"
#include "platform/file_system.h"

namespace plindo {

/// What every pass works with: the user's settings and the services around a run.
struct RunContext {
  const Settings& settings;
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
