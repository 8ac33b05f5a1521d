#pragma once

#include <string>
#include <vector>

#include "bench/generator/names.h"
#include "bench/generator/random.h"
#include "bench/generator/sizing.h"

namespace plindo::gen {

enum class RoutineKind {
  kMain,     // the mainline with its endless loop
  kHighIsr,  // high-priority interrupt routine
  kLowIsr,   // low-priority interrupt routine
  kTask,     // application routine in the layered call tree
  kHelper,   // library routine that calls a few leaves
  kLeaf,     // library routine that calls nothing
  kTable,    // computed-goto lookup table, a leaf too
};

/// An argument of a macro invocation; `routine` is set when the argument names a routine.
struct MacroArg {
  std::string text;
  int routine = -1;
};

/// One call in a routine's body: a direct call of `callee` or an invocation of `macro`.
struct CallSite {
  int callee = -1;
  int macro = -1;
  std::vector<MacroArg> args;
};

struct Routine {
  std::string name;
  RoutineKind kind = RoutineKind::kTask;
  int layer = 0;  // a routine only calls routines of deeper layers, so calls never cycle
  std::vector<int> children;  // the tasks it owns in the call tree
  int module = -1;            // -1: main.asm
  std::vector<CallSite> sites;
};

/// A source file of routines: the library modules first, then the application modules.
struct Module {
  std::string topic;
  bool library = false;
  std::vector<int> routines;  // in file order
  std::vector<std::string> vars;
};

struct CallGraph {
  std::vector<Routine> routines;
  std::vector<Module> modules;
  int depth = 0;  // layers of tasks
  std::vector<int> helpers;
  std::vector<int> leaves;  // tables included

  static constexpr int kMain = 0;
  static constexpr int kHighIsr = 1;
  static constexpr int kLowIsr = 2;

  /// Per routine, the routine written right after it in the same file, or -1.
  std::vector<int> next_in_file;
};

/// Lays out the routines: entry routines, a tree of tasks in layers (each task owned by one
/// caller of the layer above) and the library; names them and places them in files.
CallGraph BuildCallGraph(const Sizing& sizing, NameBook& names, Random& random);

}  // namespace plindo::gen
