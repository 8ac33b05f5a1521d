#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace plindo {

/// An ordered list of strings with 0-based positions; a bad index raises ListError.
class CList {
 public:
  /// Every item followed by CR LF.
  std::string GetList() const;
  const std::string& List(int32_t index) const;
  void SetList(int32_t index, std::string value);
  void Remove(int32_t index);
  void Add(std::string item);
  /// Inserts before the item at `index`; `index` == Count appends.
  void Add(std::string item, int32_t index);
  void Clear() { items_.clear(); }
  int32_t Count() const { return static_cast<int32_t>(items_.size()); }

  /// The items themselves, for passes that rebuild a list in one sweep.
  const std::vector<std::string>& Items() const { return items_; }
  void Assign(std::vector<std::string> items) { items_ = std::move(items); }

 private:
  void CheckIndex(int32_t index, int32_t limit) const;

  std::vector<std::string> items_;
};

/// An ordered list of CList objects. Item returns the stored list itself.
class CLists {
 public:
  /// Appends a new empty list; the key is accepted for form's sake and never used.
  CList& Add(const std::string& key = "");
  void Clear() { lists_.clear(); }
  CList& Item(int32_t index);
  const CList& Item(int32_t index) const;
  int32_t Count() const { return static_cast<int32_t>(lists_.size()); }

 private:
  // A deque keeps references to earlier lists valid while new ones are added.
  std::deque<CList> lists_;
};

}  // namespace plindo
