#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace plindo {

/// Hashes std::string and std::string_view alike, so that maps keyed by strings can be
/// searched with views.
struct StringHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view text) const {
    return std::hash<std::string_view>{}(text);
  }
};

/// Answers "the first entry equal to" a name in a list of names without a search. It holds
/// only positions into the list, which must stay unchanged while the index is used: large
/// projects have tens of thousands of labels, and memory is what costs most there.
class FirstIndex {
 public:
  explicit FirstIndex(const std::vector<std::string>& names);
  /// The position of the first entry equal to `name`, -1 when there is none.
  int32_t Find(std::string_view name) const;

 private:
  std::size_t SlotOf(std::string_view name) const;

  const std::vector<std::string>& names_;
  std::vector<int32_t> slots_;  // open addressing: a position, or -1 for a free slot
  std::size_t mask_ = 0;
};

}  // namespace plindo
