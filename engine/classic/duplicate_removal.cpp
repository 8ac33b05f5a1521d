#include "engine/classic/duplicate_removal.h"

#include "engine/common/name_index.h"

#include <string_view>
#include <unordered_set>

namespace plindo {

namespace {

// Up to this length a list is checked pair by pair, which is quicker than hashing and still
// bounded by a constant per entry.
constexpr std::size_t kShortList = 16;

bool HasRepeatsPairwise(const std::vector<std::string>& items) {
  for (std::size_t i = 1; i < items.size(); ++i) {
    for (std::size_t j = 0; j < i; ++j) {
      if (items[i] == items[j]) return true;
    }
  }
  return false;
}

}  // namespace

void RemoveDuplicates(CList& list) {
  const std::vector<std::string>& items = list.Items();
  if (items.size() <= kShortList && !HasRepeatsPairwise(items)) return;
  std::unordered_set<std::string_view, StringHash> seen;
  std::vector<std::string> kept;
  for (const std::string& entry : items) {
    if (seen.insert(entry).second) kept.push_back(entry);
  }
  if (kept.size() != items.size()) list.Assign(std::move(kept));
}

void RemoveMacroDuplicates(RunContext& ctx, MacroTable& macros) {
  for (int32_t i = 0; i < macros.names.Count(); ++i) {
    ctx.Status(": Killing Duplicates... (", macros.names.Entry(i), ")");
    RemoveDuplicates(macros.MacroCalls.Item(i));
  }
}

void RemoveSubDuplicates(RunContext& ctx, Subroutines& subs) {
  for (int32_t i = 0; i < subs.labels.Count(); ++i) {
    ctx.Status(": Killing Duplicates... (", subs.labels.Entry(i), ")");
    subs.SubCalls.RemoveDuplicates(i);
  }
}

}  // namespace plindo
