#include "engine/duplicate_removal.h"

#include <string_view>
#include <unordered_set>

namespace plindo {

void KillDuplicates(CList& lstList) {
  std::unordered_set<std::string_view> seen;
  std::vector<std::string> kept;
  for (const std::string& entry : lstList.Items()) {
    if (seen.insert(entry).second) kept.push_back(entry);
  }
  if (kept.size() != lstList.Items().size()) lstList.Assign(std::move(kept));
}

void KillMacroDuplicates(RunContext& ctx, const std::string& sFName) {
  for (int32_t i = 0; i < ctx.state.lstMacros.Count(); ++i) {
    ctx.Status(sFName, ": Killing Duplicates... (" + ctx.state.lstMacros.Entry(i) + ")");
    KillDuplicates(ctx.state.MacroCalls.Item(i));
  }
}

void KillSubDuplicates(RunContext& ctx, const std::string& sFName) {
  for (int32_t i = 0; i < ctx.state.lstSubs.Count(); ++i) {
    ctx.Status(sFName, ": Killing Duplicates... (" + ctx.state.lstSubs.Entry(i) + ")");
    KillDuplicates(ctx.state.SubCalls.Item(i));
  }
}

}  // namespace plindo
