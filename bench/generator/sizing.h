#pragma once

#include <cstdint>

namespace plindo::gen {

/// How big each part of a project is, derived from the requested line count.
struct Sizing {
  long lines = 0;
  int app_modules = 0;
  int macros = 0;
  int routines = 0;       // every routine: the three entry routines, application and library
  int labels = 0;         // code labels: routine entries and local labels
  int main_children = 0;  // routines the mainline calls itself
};

/// `macros` and `labels` below zero ask for the defaults of a project of that size.
Sizing SizeProject(long lines, int macros, int labels);

/// The most hierarchy entries a project may give: shared callees are expanded under every
/// caller, and the analysis refuses a hierarchy of more than 32,767 entries.
inline constexpr int64_t kHierarchyBudget = 30000;

}  // namespace plindo::gen
