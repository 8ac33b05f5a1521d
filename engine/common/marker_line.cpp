/*
 * Finds the marker line by a search that ignores letter case.
 */
#include "engine/common/marker_line.h"

#include "engine/common/text.h"

namespace plindo {

bool IsMarkerLine(std::string_view line) { return ContainsIgnoringCase(line, "program hierarchy"); }

}  // namespace plindo
