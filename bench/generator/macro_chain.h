#pragma once

#include <string>

#include "bench/generator/project_writer.h"

namespace plindo::gen {

/// Where each macro of a chain stands: before the macro it invokes, or after it.
enum class ChainOrder { kForward, kBackward };

struct MacroChainOptions {
  int macros = 1000;
  ChainOrder order = ChainOrder::kForward;
  bool pass_parameter = false;  // each macro hands its parameter on to the next
  std::string out;
};

/// Writes options.out/main.asm: macros m0, m1, ... where each invokes the next and the last
/// calls the routine leaf, which the mainline reaches through m0. With pass_parameter, the
/// routine's name is passed down the chain as an argument instead.
ProjectSummary GenerateMacroChain(const MacroChainOptions& options);

}  // namespace plindo::gen
