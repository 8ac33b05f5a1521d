#pragma once

#include "engine/common/hierarchy.h"
#include "engine/common/line_ends.h"
#include "platform/text_sink.h"

namespace plindo {

/// Hands the hierarchy text to the front end's text sink (the clipboard in the window,
/// standard output on the command line), each line ended by the platform's line end; raises
/// an error when it is refused.
void SendHierarchyText(const Hierarchy& hierarchy, TextSink& sink);

}  // namespace plindo
