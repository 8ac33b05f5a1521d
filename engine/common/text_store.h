#pragma once

#include <memory>
#include <string_view>
#include <vector>

namespace plindo {

/// Keeps copies of pieces of text for as long as it lives; a kept piece never moves. Pieces
/// share large blocks, so that tens of thousands of short names cost few allocations.
class TextStore {
 public:
  /// A copy of `text` that lives as long as the store.
  std::string_view Keep(std::string_view text) { return Keep(text, {}); }
  /// A copy of `first` followed by `second`, as one piece.
  std::string_view Keep(std::string_view first, std::string_view second);

 private:
  static constexpr std::size_t kBlockSize = 1 << 16;

  std::vector<std::unique_ptr<char[]>> blocks_;
  std::size_t used_ = kBlockSize;  // of the last block; a full one makes the next Keep start one
};

}  // namespace plindo
