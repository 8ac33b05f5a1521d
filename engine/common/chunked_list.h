#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace plindo {

/// A list that grows by large chunks: an element never moves, and a list of hundreds of
/// thousands of elements costs a few hundred allocations and no copying.
template <typename T, std::size_t kChunkSize = 4096>
class ChunkedList {
 public:
  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  T& operator[](std::size_t i) { return chunks_[i / kChunkSize][i % kChunkSize]; }
  const T& operator[](std::size_t i) const { return chunks_[i / kChunkSize][i % kChunkSize]; }

  void push_back(const T& value) {
    if (size_ % kChunkSize == 0) chunks_.push_back(std::make_unique<T[]>(kChunkSize));
    chunks_.back()[size_ % kChunkSize] = value;
    ++size_;
  }

 private:
  std::vector<std::unique_ptr<T[]>> chunks_;
  std::size_t size_ = 0;
};

}  // namespace plindo
