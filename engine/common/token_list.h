#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace plindo {

/// The tokens of one line, as views into the line. Clearing keeps the storage, so that
/// tokenizing a whole file allocates nothing. Reading past the end gives the empty string.
/// The list can hold the line itself (Hold), so that its tokens stay valid for as long as
/// the list, whatever becomes of the text they came from.
class TokenList {
 public:
  void Add(std::string_view token) { tokens_.push_back(token); }
  /// Puts an empty token before the others.
  void InsertEmptyFirst() { tokens_.insert(tokens_.begin(), std::string_view()); }
  void Clear() { tokens_.clear(); }
  /// Keeps a copy of `text`, valid until the next call; tokenize the copy.
  std::string_view Hold(std::string_view text) {
    held_.assign(text);
    return held_;
  }
  int32_t Count() const { return static_cast<int32_t>(tokens_.size()); }
  std::string_view Entry(int32_t index) const {
    return index >= 0 && index < Count() ? tokens_[index] : std::string_view();
  }
  /// A copy of the tokens, for comparisons.
  std::vector<std::string> Entries() const {
    return std::vector<std::string>(tokens_.begin(), tokens_.end());
  }

 private:
  std::vector<std::string_view> tokens_;
  std::string held_;
};

}  // namespace plindo
