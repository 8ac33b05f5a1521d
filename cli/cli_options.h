#pragma once

#include <optional>
#include <string>
#include <vector>

namespace plindo {

struct CliOptions {
  std::string file;
  bool update = false;
  bool verbose = false;
  bool help = false;
  bool version = false;
  std::string main_label = "mainline";
  std::string int_label = "intservice";
  std::string int_low_label = "lopriisr";
  std::string int_high_label = "hipriisr";
  std::optional<std::string> include_dir;
};

struct ParsedOptions {
  CliOptions options;
  std::string error;  // non-empty for a usage error
};

/// Reads the arguments after the program name. Label names are lower-cased as the special
/// labels dialog does.
ParsedOptions ParseCliOptions(const std::vector<std::string>& args);

extern const char* const kCliUsage;

}  // namespace plindo
