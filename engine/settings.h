#pragma once

#include <string>

namespace plindo {

/// What the user chooses for a run, kept between runs by the front ends. The defaults are
/// written here and nowhere else.
struct Settings {
  // Special labels, in lower case: they are compared with lower-cased labels.
  std::string sMainLabel = "mainline";
  std::string sIntLabel = "intservice";
  std::string sIntLowLabel = "lopriisr";
  std::string sIntHighLabel = "hipriisr";
  /// The standard include folder, ending in a separator ("" when there is none).
  std::string sMplabPath;
  /// Whether a finished hierarchy is written into a chosen file that holds the marker line.
  bool bAutoUpdate = true;
};

}  // namespace plindo
