/*
 * Renders call analysis tables as short lines of text, so that tests can compare whole tables with
 * one expectation, and builds small hierarchies by hand for tests.
 */
#include "tests/support/analysis_text.h"

namespace plindo {

namespace {

// Items follow the name after a single blank and are then split by " | ". For example, name "main"
// with items a and b gives "main: a | b", and an empty list gives just "main:".
std::string ListText(const std::string& name, const CList& list) {
  std::string line = name + ":";
  const std::vector<std::string>& items = list.Items();
  for (std::size_t k = 0; k < items.size(); ++k) line += (k == 0 ? " " : " | ") + items[k];
  return line;
}

}  // namespace

std::vector<std::string> SubCallsText(Subroutines& subs) {
  std::vector<std::string> lines;
  // The i-th label is paired with the i-th call list by index alone.
  for (int32_t i = 0; i < subs.SubCalls.Count(); ++i) {
    lines.push_back(ListText(subs.labels.Entry(i), subs.SubCalls.Item(i)));
  }
  return lines;
}

std::vector<std::string> MacroCallsText(const MacroTable& macros) {
  std::vector<std::string> lines;
  for (int32_t i = 0; i < macros.MacroCalls.Count(); ++i) {
    lines.push_back(ListText(macros.names.Entry(i), macros.MacroCalls.Item(i)));
  }
  return lines;
}

// Every level 0 entry becomes a main root holding its index in the given order, found before the
// entries are moved in.
Hierarchy HierarchyOf(std::vector<HierarchyEntry> entries) {
  Hierarchy hierarchy;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (entries[i].level == 0) hierarchy.roots.push_back({RootKind::kMain, i});
  }
  hierarchy.entries = std::move(entries);
  return hierarchy;
}

}  // namespace plindo
