#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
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

/// Answers "the first entry equal to" a name in a list of names without a search. The list
/// must stay unchanged while the index is used.
class FirstIndex {
 public:
  explicit FirstIndex(const std::vector<std::string>& names) {
    first_.reserve(names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
      first_.emplace(names[i], static_cast<int32_t>(i));
    }
  }
  /// The position of the first entry equal to `name`, -1 when there is none.
  int32_t Find(std::string_view name) const {
    auto it = first_.find(name);
    return it == first_.end() ? -1 : it->second;
  }

 private:
  std::unordered_map<std::string_view, int32_t> first_;
};

}  // namespace plindo
