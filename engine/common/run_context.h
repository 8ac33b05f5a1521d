#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/common/dialect.h"
#include "engine/common/host.h"
#include "engine/common/preprocessed_file.h"
#include "engine/common/settings.h"
#include "engine/common/warnings.h"
#include "platform/file_system.h"

namespace plindo {

/// What every pass works with: the user's settings and the services around a run.
struct RunContext {
  RunContext(const Settings& run_settings, FileSystem& run_files, Host& run_host)
      : settings(run_settings), files(run_files), host(run_host) {}

  const Settings& settings;
  FileSystem& files;
  Host& host;

  /// What the run went on past so far.
  std::vector<Warning> warnings;
  /// The file and line being read when a failure ended the run ("" and 0 when none was).
  std::string failed_in;
  int64_t failed_at = 0;

  /// The dialect of each file looked at so far, and the one of files that tell none.
  std::unordered_map<std::string, Dialect> dialects;
  Dialect program_dialect = Dialect::kMpasm;

  /// The lines of each pic-as file read to its end so far, by path. Each pass of the default
  /// analysis reads a file from a fresh preprocessor state, so every reading gives the same.
  std::unordered_map<std::string, PreprocessedFile> preprocessed;

  /// The name of the file being analysed, as the progress texts show it.
  std::string sFName;

  /// Records a warning: something the run went on past, told to the user at its end.
  void Warn(std::string kind, std::string file, int64_t line, std::string message) {
    warnings.push_back({std::move(kind), std::move(file), line, std::move(message)});
  }

  /// Shows "  " + sFName + the parts, the form of every progress text.
  template <typename... Parts>
  void Status(const Parts&... parts) const {
    if (!host.ShowsProgress()) return;
    std::string text = "  ";
    text += sFName;
    (text += ... += parts);
    host.SetStatus(text);
  }
};

}  // namespace plindo
