#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace plindo {

/// The tokens of one line, as views into the cleaned line the list keeps. Refilling keeps the
/// storage, so that tokenizing a whole file allocates next to nothing. Reading past the end
/// gives the empty string.
class TokenList {
 public:
  /// Drops the tokens and returns room for a cleaned line of up to `size` characters.
  char* Refill(std::size_t size);
  /// Adds a token; it must lie in the room Refill returned, or be empty.
  void Add(std::string_view token) { tokens_.push_back(token); }
  /// Puts an empty token before the others.
  void InsertEmptyFirst() { tokens_.insert(tokens_.begin(), std::string_view()); }
  void Clear() { tokens_.clear(); }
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
  std::vector<char> text_;
};

}  // namespace plindo
