#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/classic/clist.h"

namespace plindo {

/// The call lists of the labels, one per entry of labels. A call is appended to the list of
/// the open subroutine's first label and of every label met since; since that first label
/// only moves forward, every list is a stretch of one log of calls, and the lists are kept as
/// such stretches. Appending then costs the same whatever the number of labels in a
/// subroutine, where copying each call into each list would cost their product. A list is
/// written out as a CList only when it is read.
class SubCallLists {
 public:
  void Clear();
  /// Adds the empty list of a new label.
  void Add();
  int32_t Count() const { return static_cast<int32_t>(stretches_.size()); }
  /// Appends `callee` to the lists from `sub_start` to the last; `sub_start` never moves back.
  void Append(int32_t sub_start, std::string_view callee);
  /// Keeps only the first occurrence of every entry of list `index`.
  void RemoveDuplicates(int32_t index);
  /// List `index` as a CList, valid until the next Append or RemoveDuplicates.
  const CList& Item(int32_t index);

 private:
  struct Stretch {
    uint32_t begin;
    uint32_t end;  // kOpen while the list still receives calls
    bool without_repeats;
  };
  static constexpr uint32_t kOpen = UINT32_MAX;

  std::vector<std::string> log_;
  std::vector<Stretch> stretches_;
  int32_t first_open_ = 0;  // the lists before it receive nothing more
  std::unordered_map<int32_t, CList> written_;
};

}  // namespace plindo
