#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/common/settings.h"

namespace plindo {

struct CliOptions {
  std::string file;  // "" with --project: the project names it
  /// --project: an MPLAB X project folder, whose sources and assembler options are read.
  std::optional<std::string> project;
  bool update = false;
  bool verbose = false;
  bool help = false;
  bool version = false;
  /// The labels as given (lower-cased), the include folders, the processor and the MODULEs
  /// after FILE; the other fields are filled in by the run.
  Settings settings;
  std::optional<std::string> include_dir;
  std::string format = "tree";  // tree, json or dot
  std::optional<int> depth;     // dot: only so many levels below the roots
  std::string root;             // dot: only this root's routines
  bool check = false;           // compare FILE's block with what --update would write
  /// --max-stack: fail when the worst case passes this; "auto" is the processor's limit.
  std::optional<std::string> max_stack;
};

struct ParsedOptions {
  CliOptions options;
  std::string error;  // non-empty for a usage error
};

/// Reads the arguments after the program name. Label names are lower-cased as the special
/// labels dialog does.
ParsedOptions ParseCliOptions(const std::vector<std::string>& args);

/// The text of --help, also shown after a usage error.
std::string CliUsage();

}  // namespace plindo
