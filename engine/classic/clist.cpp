#include "engine/classic/clist.h"

#include "engine/common/errors.h"

namespace plindo {

std::string CList::GetList() const {
  std::string text;
  for (const std::string& item : items_) {
    text += item;
    text += "\r\n";
  }
  return text;
}

void CList::CheckIndex(int32_t index, int32_t limit) const {
  if (index < 0 || index >= limit) throw ListError();
}

const std::string& CList::List(int32_t index) const {
  CheckIndex(index, Count());
  return items_[index];
}

void CList::SetList(int32_t index, std::string value) {
  CheckIndex(index, Count());
  items_[index] = std::move(value);
}

void CList::Remove(int32_t index) {
  CheckIndex(index, Count());
  items_.erase(items_.begin() + index);
}

void CList::Add(std::string item) { items_.push_back(std::move(item)); }

void CList::Add(std::string item, int32_t index) {
  CheckIndex(index, Count() + 1);
  items_.insert(items_.begin() + index, std::move(item));
}

CList& CLists::Add(const std::string& /*key*/) { return lists_.emplace_back(); }

CList& CLists::Item(int32_t index) {
  if (index < 0 || index >= Count()) throw ListError();
  return lists_[index];
}

const CList& CLists::Item(int32_t index) const {
  if (index < 0 || index >= Count()) throw ListError();
  return lists_[index];
}

}  // namespace plindo
