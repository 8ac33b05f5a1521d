#pragma once

#include <cstdint>

#include "engine/classic/sub_call_lists.h"
#include "engine/common/working_list.h"

namespace plindo {

/// Every accepted label with the names called from it to the end of its subroutine, and
/// where the special routines start.
struct Subroutines {
  WorkingList labels;  // the labels in the order met
  SubCallLists SubCalls;
  int32_t main_sub = -1;
  int32_t interrupt_sub = -1;
  int32_t interrupt_high_sub = -1;
  bool interrupt_found = false;
  bool interrupt_high_found = false;
};

}  // namespace plindo
