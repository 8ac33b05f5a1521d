#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace plindo {

/// Answers "the first entry equal to" a name in a list of names without a search.
class FirstIndex {
 public:
  explicit FirstIndex(const std::vector<std::string>& names) {
    for (std::size_t i = 0; i < names.size(); ++i) {
      first_.emplace(names[i], static_cast<int32_t>(i));
    }
  }
  /// The position of the first entry equal to `name`, -1 when there is none.
  int32_t Find(const std::string& name) const {
    auto it = first_.find(name);
    return it == first_.end() ? -1 : it->second;
  }

 private:
  std::unordered_map<std::string, int32_t> first_;
};

}  // namespace plindo
