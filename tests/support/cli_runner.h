#pragma once

#include <string>

namespace plindo {

struct CliRun {
  int exit_code = -1;
  std::string out;
  std::string err;
};

/// Runs the real plindo-cli binary with a shell-ready argument string.
CliRun RunCliBinary(const std::string& arguments);

}  // namespace plindo
