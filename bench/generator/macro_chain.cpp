#include "bench/generator/macro_chain.h"

#include <stdexcept>

#include "bench/generator/single_file.h"

namespace plindo::gen {
namespace {

void AddMacro(std::string& text, const MacroChainOptions& options, int i, ProjectSummary& summary) {
  const std::string parameter = options.pass_parameter ? " target" : "";
  AddLine(text, "m" + std::to_string(i) + "\tmacro" + parameter, summary);
  if (i + 1 < options.macros) {
    AddLine(text, "\tm" + std::to_string(i + 1) + parameter, summary);
  } else {
    AddLine(text, options.pass_parameter ? "\tcall\ttarget" : "\tcall\tleaf", summary);
  }
  AddLine(text, "\tendm", summary);
}

}  // namespace

ProjectSummary GenerateMacroChain(const MacroChainOptions& options) {
  if (options.macros < 1) throw std::invalid_argument("a chain needs at least one macro");
  ProjectSummary summary;
  std::string text;
  AddLine(text,
          "; A chain of " + std::to_string(options.macros) + " macros, each invoking the " +
              (options.order == ChainOrder::kForward ? "next, defined after it"
                                                     : "next, defined before it"),
          summary);
  for (int n = 0; n < options.macros; ++n) {
    AddMacro(text, options, options.order == ChainOrder::kForward ? n : options.macros - 1 - n,
             summary);
  }
  AddLine(text, "\torg\t0", summary);
  AddLine(text, "mainline", summary);
  AddLine(text, options.pass_parameter ? "\tm0\tleaf" : "\tm0", summary);
  AddLine(text, "\tbra\tmainline", summary);
  AddLine(text, "leaf", summary);
  AddLine(text, "\treturn", summary);
  AddLine(text, "\tend", summary);
  WriteMainFile(options.out, text);
  summary.files = 1;
  summary.macros = options.macros;
  summary.routines = 2;
  summary.labels = 2;
  summary.hierarchy = 2;      // mainline and leaf
  summary.program_words = 4;  // call leaf (2), bra, return
  return summary;
}

}  // namespace plindo::gen
