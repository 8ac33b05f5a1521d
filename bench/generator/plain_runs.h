#pragma once

#include <string>

#include "bench/generator/project_writer.h"

namespace plindo::gen {

struct PlainRunsOptions {
  long lines = 1000000;
  std::string out;
};

/// Writes options.out/main.asm, unlike the layered projects: routines of long runs of
/// instructions that do nothing to the flow, broken now and then by a branch to a label that
/// exists nowhere (as in code whose macros' include was not found).
ProjectSummary GeneratePlainRuns(const PlainRunsOptions& options);

}  // namespace plindo::gen
