#include "engine/common/name_index.h"

#include <bit>

namespace plindo {

FirstIndex::FirstIndex(const std::vector<std::string>& names) : names_(names) {
  // At most half the slots are taken, so that probe runs stay short.
  const std::size_t size = std::bit_ceil(2 * names.size() + 1);
  slots_.assign(size, -1);
  mask_ = size - 1;
  for (std::size_t i = 0; i < names.size(); ++i) {
    std::size_t slot = SlotOf(names[i]);
    // An equal name already stands there from an earlier position, which is the first.
    if (slots_[slot] < 0) slots_[slot] = static_cast<int32_t>(i);
  }
}

std::size_t FirstIndex::SlotOf(std::string_view name) const {
  std::size_t slot = StringHash{}(name)&mask_;
  while (slots_[slot] >= 0 && names_[slots_[slot]] != name) slot = (slot + 1) & mask_;
  return slot;
}

int32_t FirstIndex::Find(std::string_view name) const { return slots_[SlotOf(name)]; }

}  // namespace plindo
