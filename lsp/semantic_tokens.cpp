/*
 * Marks the lines a condition leaves out as tokens of the one "comment" type, gathered from every
 * program analysis that reads the document and sent in the protocol's relative five-number form.
 */
#include <algorithm>
#include <climits>
#include <set>

#include "lsp/features.h"

namespace plindo {

json SemanticTokensLegend() {
  return {{"tokenTypes", json::array({"comment"})}, {"tokenModifiers", json::array()}};
}

// Only the lines a condition leaves out are marked, as comments: editors grey them out.
json SemanticTokens(const DocumentPrograms& document, OverlayFileSystem& files) {
  std::set<int32_t> inactive;
  for (std::size_t i = 0; i < document.analyses.size(); ++i) {
    const std::optional<FlowAnalysis>& flow = document.analyses[i]->flow.flow;
    if (!flow) continue;
    for (const FlowSite& site : flow->inactive_lines) {
      if (site.file == document.files[i]) inactive.insert(site.line);
    }
  }
  json data = json::array();
  if (inactive.empty()) return {{"data", data}};
  const std::vector<std::string> lines = LinesOf(files, document.path, 1, *inactive.rbegin());
  // Lines count from 1 and the protocol's from 0, so starting at 1 makes the first delta the
  // 0-based line: inactive {3, 5} gives deltas 2, then 2.
  int32_t previous = 1;
  for (const int32_t line : inactive) {
    // Skipped lines leave previous as it is, since each delta counts from the last token sent.
    if (line < 1 || line > static_cast<int32_t>(lines.size())) continue;
    const auto length = static_cast<int64_t>(lines[line - 1].size());
    if (length == 0) continue;
    for (const int64_t number :
         {static_cast<int64_t>(line - previous), int64_t{0}, length, int64_t{0}, int64_t{0}}) {
      data.push_back(number);
    }
    previous = line;
  }
  return {{"data", data}};
}

}  // namespace plindo
