#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/common/hierarchy.h"
#include "engine/common/processor.h"

namespace plindo {

/// One root's figure on the stack line.
struct RootDepth {
  std::string name;
  int depth = 0;
  bool bounded = true;
  bool lower_bound = false;
  RootKind kind = RootKind::kMain;
};

/// A call that a statement of the user was used for.
struct AssumptionUse {
  std::string file;
  int32_t line = 0;
};

/// What the user states of a routine that the program cannot show: its depth below a call
/// (code of another module, a library, C) or that it never returns to the instruction after
/// its call, so what follows the call is not code.
struct Assumption {
  enum class Kind { kDepth, kNoReturn };
  Kind kind = Kind::kDepth;
  std::string name;
  int depth = 0;                    // kDepth: levels of the return stack below the call
  std::string source;               // where it was stated: "--assume", "main.asm:12", ...
  std::vector<AssumptionUse> uses;  // the calls and jumps it was used for, in the order met
};

/// "uart_put depth 2 (--assume)", "halt never returns (main.asm:3)".
std::string AssumptionText(const Assumption& assumption);

/// The statement with its uses, as the flow tree lists it after the stack line:
/// "Given: uart_put depth 2 (--assume), for 2 calls: main.asm:12, main.asm:20".
std::string AssumptionLine(const Assumption& assumption);

/// The deepest the return stack can get: the main routine, with each interrupt routine
/// stacked on top (one level for the interrupt itself, then its own depth).
struct WorstCase {
  std::vector<int> terms;  // main's depth, then 1 and the depth of each interrupt routine
  int depth = 0;
  bool bounded = true;
  bool lower_bound = false;  // something below was guessed, so it may be deeper
  /// Why it is a lower bound, for the user: "3 calls of routines defined nowhere (a, b, c)".
  std::vector<std::string> reasons;
  int limit = kPic18StackLevels;  // the processor's stack levels
  /// Every statement of the user, with the calls it was used for.
  std::vector<Assumption> assumptions;
  /// The figure rests on some of them: it is proved only given those.
  bool assumed = false;
};

/// How a worst case stands against a stack limit.
enum class StackState {
  kWithin,      // bounded, proved, and no deeper than the limit
  kLowerBound,  // bounded and no deeper than the limit, but only the least it can be
  kOverLimit,   // bounded, and deeper than the limit
  kUnbounded,   // recursion: no limit holds it
};

/// The one verdict every front end shows or acts on: the stack line's "over the limit", the
/// window's colour, the gate's exit status, the editor's error.
struct StackVerdict {
  StackState state = StackState::kWithin;
  int limit = kPic18StackLevels;

  /// Whether the program may overflow the return stack, as far as it is shown.
  bool Fails() const { return state == StackState::kOverLimit || state == StackState::kUnbounded; }
  /// Whether the figure shows the program within the limit.
  bool Passes() const { return state == StackState::kWithin; }
};

/// The worst case against `limit`.
StackVerdict VerdictOf(const WorstCase& worst, int limit);

/// The worst case against the processor's own limit.
StackVerdict VerdictOf(const WorstCase& worst);

/// Why the worst case is a lower bound, its reasons joined by "; " ("" when it is proved).
std::string ReasonsText(const WorstCase& worst);

/// The worst case of both analyses, from the depths of the roots in the order of the tree.
WorstCase WorstCaseOf(const std::vector<RootDepth>& roots, int limit);

/// "Stack: mainline 4, lopriisr 2, hipriisr 1; worst case 4 + 1 + 2 + 1 + 1 = 9 of 31
/// (PIC18F452)", with what passes the limit or has no bound said so. `processor` is "" when
/// none is named; `recursion` names the routines of one recursion ("" when none is known).
std::string StackLine(const std::vector<RootDepth>& roots, const WorstCase& worst,
                      const std::string& processor, const std::vector<std::string>& recursion);

}  // namespace plindo
