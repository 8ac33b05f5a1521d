#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace plindo {

/// The whole command-line program; returns its exit code.
int RunCli(const std::vector<std::string>& args, std::FILE* out, std::FILE* err);

}  // namespace plindo
