#pragma once

#include "engine/classic/clist.h"
#include "engine/common/working_list.h"

namespace plindo {

/// The macros of a run: one entry of each list per macro definition, in definition order.
struct MacroTable {
  WorkingList names;   // the names
  CLists MacroCalls;   // the call list entries of each body
  CLists MacroParams;  // the parameter names of each
};

}  // namespace plindo
