#pragma once

#include <string>
#include <string_view>

#include "engine/run_context.h"

namespace plindo {

/// A line that holds "program hierarchy" in any letter case.
bool IsMarkerLine(std::string_view line);

/// A line of an old hierarchy block: a comment line (its first character other than blank
/// or tab is ";") without ";;". Any other line ends the block.
bool IsOldBlockLine(std::string_view line);

/// Writes the hierarchy into the chosen file after every marker line, in place of the block
/// an earlier run left there, keeping the earlier content as a numbered backup.
void AlterFile(RunContext& ctx, const std::string& sPath, const std::string& sFName);

}  // namespace plindo
