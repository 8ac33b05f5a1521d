#include "engine/common/errors.h"
#include "engine/common/file_reading.h"
#include "engine/common/quiet_host.h"
#include "engine/files/hierarchy_block.h"
#include "lsp/features.h"
#include "lsp/uri.h"

namespace plindo {
namespace {

/// The offsets where each line starts, and one past the end.
std::vector<std::size_t> LineStarts(const std::string& text) {
  std::vector<std::size_t> starts = {0};
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n' || (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n'))) {
      starts.push_back(i + 1);
    }
  }
  if (starts.back() != text.size()) starts.push_back(text.size());
  return starts;
}

/// One edit that turns `before` into `after`: the whole lines between their common first
/// and last lines.
json EditBetween(const std::string& before, const std::string& after) {
  const std::vector<std::size_t> old_lines = LineStarts(before);
  const std::vector<std::size_t> new_lines = LineStarts(after);
  auto line = [](const std::string& text, const std::vector<std::size_t>& starts, std::size_t i) {
    return std::string_view(text).substr(starts[i], starts[i + 1] - starts[i]);
  };
  const std::size_t old_count = old_lines.size() - 1;
  const std::size_t new_count = new_lines.size() - 1;
  std::size_t first = 0;
  while (first < old_count && first < new_count &&
         line(before, old_lines, first) == line(after, new_lines, first)) {
    ++first;
  }
  std::size_t tail = 0;
  while (tail < old_count - first && tail < new_count - first &&
         line(before, old_lines, old_count - 1 - tail) ==
             line(after, new_lines, new_count - 1 - tail)) {
    ++tail;
  }
  const std::size_t old_end = old_count - tail;
  const std::string text =
      after.substr(new_lines[first], new_lines[new_count - tail] - new_lines[first]);
  auto position = [](std::size_t at) { return json{{"line", at}, {"character", 0}}; };
  return {{"range", {{"start", position(first)}, {"end", position(old_end)}}}, {"newText", text}};
}

}  // namespace

json HierarchyActions(const DocumentPrograms& document, OverlayFileSystem& files) {
  json actions = json::array();
  for (const ProgramAnalysis* analysis : document.analyses) {
    if (analysis->chosen_path != document.path || !analysis->flow.marker || !analysis->hierarchy) {
      continue;
    }
    Settings settings = analysis->program.settings;
    QuietHost host(analysis->program.folder);
    RunContext ctx(settings, files, host);
    try {
      const std::string before = ReadAll(files, document.path);
      const std::string after = RenderUpdate(ctx, *analysis->hierarchy, document.path);
      if (before == after) break;
      json changes = json::object();
      changes[UriOfPath(document.path)] = json::array({EditBetween(before, after)});
      actions.push_back({{"title", "Update the program hierarchy"},
                         {"kind", "source.plindo.updateHierarchy"},
                         {"edit", {{"changes", changes}}}});
    } catch (const PlindoError&) {
      // A file that cannot be read now offers no update; the next run says why.
    }
    break;
  }
  return actions;
}

}  // namespace plindo
