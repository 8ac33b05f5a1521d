#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/common/hierarchy.h"
#include "engine/common/worst_case.h"
#include "engine/flow/flow_site.h"

namespace plindo {

/// kDeclared: a call a pic-as FNCALL line declares where the code shows none; it takes a
/// level as a call does.
enum class EdgeKind { kCall, kJump, kDeclared };

struct FlowEdge {
  EdgeKind kind = EdgeKind::kCall;
  int32_t target = 0;    // index into FlowGraph::routines
  int32_t position = 0;  // the statement it starts from, for the order of the text
  int32_t file = 0;      // where that statement is written: index into FlowProgram::files
  int32_t line = 0;
  /// Every line of the routine's code that makes this call or jump, in the order of the
  /// text; a statement of a macro's expansion counts at the line that invokes the macro.
  std::vector<FlowSite> sites;
};

/// Code from a start to its returns, with what it calls and where it jumps off to.
struct FlowRoutine {
  std::string name;
  int32_t start = -1;  // the statement of its label; -1 for a label that exists nowhere
  int32_t file = 0;    // index into FlowProgram::files
  int32_t line = 0;
  std::vector<FlowEdge> edges;  // the first of each kind and target, in the order of the text
  int depth = 0;                // return-stack levels used below it
  bool bounded = true;          // false when it takes part in or leads to a recursion
  bool lower_bound = false;     // something below it was guessed (FlowGuess), so it may be deeper
  bool calls_data = false;      // calls a label on data, which takes one level
  bool reached = true;          // false for a routine that neither a root nor an entry reaches
  bool reads_pc = false;        // holds a level while it reads the program counter
  /// The user's statement of its depth: an index into FlowGraph::assumptions, -1 for none.
  /// Such a routine is not walked: its depth is the one stated.
  int32_t stated = -1;
  bool given = false;  // its depth rests on a statement of the user
};

/// What the walk could not know and what might so hide a call: a depth above it is a lower
/// bound only.
enum class GuessKind : uint8_t {
  kCallOfUnknown,   // a call of a routine defined nowhere
  kJumpToUnknown,   // a jump to a label defined nowhere
  kUnknownWord,     // an unknown instruction or macro, read as one that runs on
  kUnresolvedJump,  // a jump or computed jump whose target cannot be worked out
  kStackChange,     // an instruction that changes the return stack at run time
  kUnknownPage,     // a numeric call or goto whose page (PCLATH) is not known
};

struct FlowGuess {
  GuessKind kind = GuessKind::kCallOfUnknown;
  std::string name;  // the routine, label, word or target it concerns
};

struct FlowRoot {
  RootKind kind = RootKind::kMain;
  int32_t routine = 0;
};

struct FlowGraph {
  std::vector<FlowRoutine> routines;
  std::vector<FlowRoot> roots;  // main, then the interrupt routines, as the tree shows them
  /// Code labels that no root reaches, in the order of the text.
  std::vector<std::string> unreached;
  /// What was guessed in the routines the roots reach, once for each statement, in the order
  /// the walk met them.
  std::vector<FlowGuess> guesses;
  /// What the user states of routines, each with the calls it was used for.
  std::vector<Assumption> assumptions;
  /// Each recursion found, as the names of the routines on it.
  std::vector<std::vector<std::string>> recursions;
  /// Only when there is no main routine: up to five labels that look like entry points.
  std::vector<std::string> entry_candidates;
};

}  // namespace plindo
