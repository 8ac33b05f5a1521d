#include "tests/support/analysis_text.h"

#include "engine/duplicate_removal.h"
#include "engine/first_pass.h"
#include "engine/macro_calls.h"
#include "engine/macro_expansion.h"
#include "engine/subroutine_calls.h"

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

void AnalyzeCalls(RunContext& ctx, const std::string& path, const std::string& sFName) {
  ctx.state.Reset();
  ctx.state.lstFiles.Add(path);
  FirstPass(ctx, sFName);
  GetMacroCalls(ctx, sFName);
  MacroChains chains;
  while (ExpandMacros(ctx, chains, sFName)) {
  }
  KillMacroDuplicates(ctx, sFName);
  GetSubCalls(ctx, sFName);
  KillSubDuplicates(ctx, sFName);
}

}  // namespace plindo
