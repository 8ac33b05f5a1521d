#include "engine/classic/sub_call_lists.h"

#include <unordered_set>

#include "engine/common/errors.h"
#include "engine/common/name_index.h"

namespace plindo {

void SubCallLists::Clear() {
  log_.clear();
  stretches_.clear();
  first_open_ = 0;
  written_.clear();
}

void SubCallLists::Add() {
  stretches_.push_back({static_cast<uint32_t>(log_.size()), kOpen, false});
}

void SubCallLists::Append(int32_t sub_start, std::string_view callee) {
  if (sub_start < first_open_ || sub_start > Count()) throw ListError();
  for (; first_open_ < sub_start; ++first_open_) {
    stretches_[first_open_].end = static_cast<uint32_t>(log_.size());
  }
  log_.emplace_back(callee);
  written_.clear();
}

void SubCallLists::RemoveDuplicates(int32_t index) {
  if (index < 0 || index >= Count()) throw ListError();
  stretches_[index].without_repeats = true;
  written_.erase(index);
}

const CList& SubCallLists::Item(int32_t index) {
  if (index < 0 || index >= Count()) throw ListError();
  auto [it, fresh] = written_.try_emplace(index);
  if (!fresh) return it->second;
  const Stretch& stretch = stretches_[index];
  const std::size_t end = stretch.end == kOpen ? log_.size() : stretch.end;
  std::vector<std::string> items;
  std::unordered_set<std::string_view, StringHash> seen;
  for (std::size_t i = stretch.begin; i < end; ++i) {
    if (stretch.without_repeats && !seen.insert(log_[i]).second) continue;
    items.push_back(log_[i]);
  }
  it->second.Assign(std::move(items));
  return it->second;
}

}  // namespace plindo
