#include "engine/common/text_store.h"

#include <algorithm>

namespace plindo {

std::string_view TextStore::Keep(std::string_view text) {
  if (text.empty()) return {};
  // A piece larger than a block gets a block of its own, behind the one being filled.
  if (text.size() > kBlockSize / 4) {
    auto own = std::make_unique<char[]>(text.size());
    std::copy(text.begin(), text.end(), own.get());
    const std::string_view kept(own.get(), text.size());
    blocks_.insert(blocks_.empty() ? blocks_.end() : blocks_.end() - 1, std::move(own));
    return kept;
  }
  if (kBlockSize - used_ < text.size()) {
    blocks_.push_back(std::make_unique<char[]>(kBlockSize));
    used_ = 0;
  }
  char* place = blocks_.back().get() + used_;
  std::copy(text.begin(), text.end(), place);
  used_ += text.size();
  return {place, text.size()};
}

}  // namespace plindo
