#pragma once

#include <string>

#include "engine/run_context.h"
#include "platform/clipboard.h"

namespace plindo {

/// The hierarchy as comment lines, one an entry, each ended by the platform's line end.
std::string HierarchyText(const AnalysisState& state, LineEnds line_ends);

/// Places the hierarchy text on the clipboard; raises an error when it is refused.
void ClipboardPH(RunContext& ctx, Clipboard& clipboard);

}  // namespace plindo
