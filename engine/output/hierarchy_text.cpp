#include "engine/output/hierarchy_text.h"

namespace plindo {

void EntryLine(const HierarchyEntry& entry, std::string& line) {
  line.assign("; ");
  line.append(2 * static_cast<std::size_t>(entry.level), ' ');
  if (entry.jump) line.append("goto ");
  if (entry.declared) line.append("fncall ");
  line.append(entry.name);
  if (entry.shown_above) line.append(kShownAboveMark);
}

std::string HierarchyText(const Hierarchy& hierarchy, std::string_view line_end) {
  std::size_t size = 0;
  for (const HierarchyEntry& entry : hierarchy.entries) {
    size += 2 + 2 * static_cast<std::size_t>(entry.level) + entry.name.size() + line_end.size() +
            (entry.jump ? 5 : 0) + (entry.declared ? 7 : 0) +
            (entry.shown_above ? kShownAboveMark.size() : 0);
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
