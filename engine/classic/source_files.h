#pragma once

#include "engine/common/working_list.h"

namespace plindo {

/// The files a run reads, as the first pass leaves them.
struct SourceFiles {
  /// The chosen file first, then every include file found, in the order met.
  WorkingList lstFiles;
  /// Whether the chosen file holds the marker line.
  bool bPHFound = false;
};

}  // namespace plindo
