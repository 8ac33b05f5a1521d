#pragma once

#include <string>
#include <vector>

#include "bench/generator/asm_line.h"
#include "bench/generator/call_graph.h"
#include "bench/generator/names.h"
#include "bench/generator/random.h"

namespace plindo::gen {

/// What an argument of a macro stands for, so that invocations pass something that fits.
enum class Role { kReg, kBit, kValue, kHandler };

struct Macro {
  std::string name;
  int file = 0;  // which macro file defines it
  std::vector<std::string> params;
  std::vector<Role> roles;
  std::vector<AsmLine> body;       // the lines between the definition line and "endm"
  std::vector<int> fixed_callees;  // routines every expansion calls
  std::vector<int> called_params;  // parameters whose argument every expansion calls
  int words = 0;                   // program words of one expansion
  int depth = 0;                   // how many macros deep its expansion goes
  bool near_only = false;          // "rcall"s its handler: only for a routine close by

  bool Calls() const { return !fixed_callees.empty() || !called_params.empty(); }
};

/// `count` macros over `files` files, in definition order. A macro only invokes macros
/// defined before it, so macro expansion always ends.
std::vector<Macro> BuildMacros(int count, int files, const CallGraph& graph, NameBook& names,
                               Random& random);

}  // namespace plindo::gen
