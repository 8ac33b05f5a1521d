#pragma once

#include <string_view>

namespace plindo {

/// A line that holds "program hierarchy" in any letter case.
bool IsMarkerLine(std::string_view line);

}  // namespace plindo
