#pragma once

#include <string>

namespace plindo {

struct CliRun {
  int exit_code = -1;
  std::string out;
  std::string err;
};

/// Runs the real plindo-cli binary with its arguments as one command line, split as a shell
/// would split it (a path with blanks goes in double quotes).
CliRun RunCliBinary(const std::string& arguments);

}  // namespace plindo
