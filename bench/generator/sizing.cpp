#include "bench/generator/sizing.h"

#include <algorithm>

namespace plindo::gen {
namespace {

// Lines a routine takes on average: a header comment, some twenty-five instructions, labels,
// remarks and blank lines.
constexpr long kLinesPerRoutine = 50;
// Beyond this many routines even a tree-shaped call graph would crowd the hierarchy, so a
// larger project gets longer routines instead of more of them.
constexpr long kMostRoutines = 14000;
// Lines a macro definition takes with its remark and the blank line after it.
constexpr long kLinesPerMacro = 7;

}  // namespace

Sizing SizeProject(long lines, int macros, int labels) {
  Sizing sizing;
  sizing.lines = std::max(lines, 1000L);
  sizing.app_modules = static_cast<int>(std::clamp(sizing.lines / 3000, 10L, 34L));
  sizing.macros = macros >= 0 ? macros : static_cast<int>(std::max(12L, sizing.lines / 500));
  long overhead = sizing.macros * kLinesPerMacro + (sizing.app_modules + 6) * 30 + 300;
  long code_lines = std::max(sizing.lines - overhead, sizing.lines / 2);
  sizing.routines = static_cast<int>(std::clamp(code_lines / kLinesPerRoutine, 60L, kMostRoutines));
  sizing.labels = labels >= 0 ? labels : sizing.routines * 5 / 2;
  sizing.main_children = std::clamp(sizing.routines / 40, 6, 12);
  return sizing;
}

}  // namespace plindo::gen
