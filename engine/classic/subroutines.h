#pragma once

#include <cstdint>

#include "engine/classic/sub_call_lists.h"
#include "engine/common/working_list.h"

namespace plindo {

/// Every accepted label with the names called from it to the end of its subroutine, and
/// where the special routines start.
struct Subroutines {
  WorkingList lstSubs;  // the labels in the order met
  SubCallLists SubCalls;
  int32_t iMainSub = -1;
  int32_t iIntSub = -1;
  int32_t iIntHighSub = -1;
  bool bIntFound = false;
  bool bIntHighFound = false;
};

}  // namespace plindo
