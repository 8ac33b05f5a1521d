#include "tests/support/analysis_text.h"

#include "engine/process_file.h"

namespace plindo {

std::vector<std::string> ListsText(const WorkingList& names, const CLists& lists) {
  std::vector<std::string> lines;
  for (int32_t i = 0; i < lists.Count(); ++i) {
    std::string line = names.Entry(i) + ":";
    const std::vector<std::string>& items = lists.Item(i).Items();
    for (std::size_t k = 0; k < items.size(); ++k) line += (k == 0 ? " " : " | ") + items[k];
    lines.push_back(line);
  }
  return lines;
}

void AnalyzeFile(RunContext& ctx, const std::string& path, const std::string& sFName) {
  ctx.state.Reset();
  ctx.state.lstFiles.Add(path);
  AnalyzeCalls(ctx, sFName);
}

}  // namespace plindo
