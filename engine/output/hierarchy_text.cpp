#include "engine/output/hierarchy_text.h"

namespace plindo {
namespace {

std::size_t LineBytes(const HierarchyEntry& entry) {
  return 2 + 2 * static_cast<std::size_t>(entry.level) + (entry.jump ? 5 : 0) +
         (entry.declared ? 7 : 0) + entry.name.size() +
         (entry.shown_above ? kShownAboveMark.size() : 0);
}

}  // namespace

void EntryLine(const HierarchyEntry& entry, std::string& line) {
  line.assign("; ");
  line.append(2 * static_cast<std::size_t>(entry.level), ' ');
  if (entry.jump) line.append("goto ");
  if (entry.declared) line.append("fncall ");
  line.append(entry.name);
  if (entry.shown_above) line.append(kShownAboveMark);
}

bool CutHierarchy(Hierarchy& hierarchy) {
  std::size_t size = 0;
  for (std::size_t i = 0; i < hierarchy.entries.size(); ++i) {
    size += LineBytes(hierarchy.entries[i]) + 1;
    if (size > kMaxHierarchyTextBytes) {
      hierarchy.cut_at = i;
      return true;
    }
  }
  hierarchy.cut_at.reset();
  return false;
}

std::string CutLine(const Hierarchy& hierarchy) {
  const std::size_t shown = hierarchy.cut_at.value_or(hierarchy.entries.size());
  return "; ... cut here: the tree would pass " + std::to_string(kMaxHierarchyTextBytes >> 20) +
         " MB; " + std::to_string(shown) + " of its " + std::to_string(hierarchy.entries.size()) +
         " lines are shown";
}

std::string HierarchyText(const Hierarchy& hierarchy, std::string_view line_end) {
  std::size_t size = 0;
  const std::size_t shown = hierarchy.cut_at.value_or(hierarchy.entries.size());
  for (std::size_t i = 0; i < shown; ++i) {
    size += LineBytes(hierarchy.entries[i]) + line_end.size();
  }
  std::string text;
  text.reserve(size);
  ForEachHierarchyLine(hierarchy, [&](std::string_view line, bool) {
    text += line;
    text += line_end;
  });
  ForEachNoteLine(hierarchy, [&](std::string_view line) {
    text += line;
    text += line_end;
  });
  return text;
}

}  // namespace plindo
