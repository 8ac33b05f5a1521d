#pragma once

#include <string>

#include "engine/common/working_list.h"

namespace plindo {

/// The files a run reads, as the first pass leaves them.
struct SourceFiles {
  /// The chosen file first, then every include file found, in the order met.
  WorkingList paths;
  /// Whether the chosen file holds the marker line.
  bool marker_found = false;
  /// The label after a pic-as END, the main routine's when no pic-as file names the main
  /// label and every file is written for pic-as; "" when none.
  std::string entry_label;
};

}  // namespace plindo
