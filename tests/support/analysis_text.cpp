#include "tests/support/analysis_text.h"

#include "engine/process_file.h"

namespace plindo {

namespace {

std::string ListText(const std::string& name, const CList& list) {
  std::string line = name + ":";
  const std::vector<std::string>& items = list.Items();
  for (std::size_t k = 0; k < items.size(); ++k) line += (k == 0 ? " " : " | ") + items[k];
  return line;
}

}  // namespace

std::vector<std::string> SubCallsText(AnalysisState& state) {
  std::vector<std::string> lines;
  for (int32_t i = 0; i < state.SubCalls.Count(); ++i) {
    lines.push_back(ListText(state.lstSubs.Entry(i), state.SubCalls.Item(i)));
  }
  return lines;
}

std::vector<std::string> MacroCallsText(const AnalysisState& state) {
  std::vector<std::string> lines;
  for (int32_t i = 0; i < state.MacroCalls.Count(); ++i) {
    lines.push_back(ListText(state.lstMacros.Entry(i), state.MacroCalls.Item(i)));
  }
  return lines;
}

void AnalyzeFile(RunContext& ctx, const std::string& path, const std::string& sFName) {
  ctx.state.Reset();
  ctx.state.lstFiles.Add(path);
  AnalyzeCalls(ctx, sFName);
}

}  // namespace plindo
