#include "engine/common/text_store.h"

#include <algorithm>

namespace plindo {

std::string_view TextStore::Keep(std::string_view first, std::string_view second) {
  const std::size_t size = first.size() + second.size();
  if (size == 0) return {};
  char* place = nullptr;
  // A piece larger than a block gets a block of its own, behind the one being filled.
  if (size > kBlockSize / 4) {
    auto own = std::make_unique<char[]>(size);
    place = own.get();
    blocks_.insert(blocks_.empty() ? blocks_.end() : blocks_.end() - 1, std::move(own));
  } else {
    if (kBlockSize - used_ < size) {
      blocks_.push_back(std::make_unique<char[]>(kBlockSize));
      used_ = 0;
    }
    place = blocks_.back().get() + used_;
    used_ += size;
  }
  std::copy(second.begin(), second.end(), std::copy(first.begin(), first.end(), place));
  return {place, size};
}

}  // namespace plindo
