#include "engine/common/working_list.h"

#include "engine/common/errors.h"

namespace plindo {
namespace {

const std::string kEmpty;

}  // namespace

void WorkingList::Clear() {
  texts_.clear();
  tags_.clear();
  new_index_ = -1;
}

void WorkingList::Reserve(int32_t count) {
  texts_.reserve(static_cast<std::size_t>(count));
  tags_.reserve(static_cast<std::size_t>(count));
}

void WorkingList::Add(std::string text) {
  texts_.push_back(std::move(text));
  tags_.push_back(0);
  new_index_ = Count() - 1;
}

void WorkingList::Add(std::string text, int32_t position) {
  if (position < 0 || position > Count()) throw ListError();
  texts_.insert(texts_.begin() + position, std::move(text));
  tags_.insert(tags_.begin() + position, 0);
  new_index_ = position;
}

const std::string& WorkingList::Entry(int32_t index) const {
  if (index < 0 || index >= Count()) return kEmpty;
  return texts_[index];
}

int32_t WorkingList::Tag(int32_t index) const {
  if (index < 0 || index >= Count()) throw ListError();
  return tags_[index];
}

void WorkingList::SetTag(int32_t index, int32_t tag) {
  if (index < 0 || index >= Count()) throw ListError();
  tags_[index] = tag;
}

}  // namespace plindo
