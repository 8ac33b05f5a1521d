#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace plindo {

/// An ordered list of strings, each with an integer tag. Reading past the end gives "".
class WorkingList {
 public:
  void Clear();
  void Reserve(int32_t count);
  void Add(std::string text);
  /// Inserts before the entry now at `position`; `position` == Count appends.
  void Add(std::string text, int32_t position);
  int32_t Count() const { return static_cast<int32_t>(texts_.size()); }
  const std::string& Entry(int32_t index) const;
  /// Position of the entry added or inserted last.
  int32_t NewIndex() const { return new_index_; }
  int32_t Tag(int32_t index) const;
  void SetTag(int32_t index, int32_t tag);

  const std::vector<std::string>& Entries() const { return texts_; }

 private:
  std::vector<std::string> texts_;
  std::vector<int32_t> tags_;
  int32_t new_index_ = -1;
};

}  // namespace plindo
