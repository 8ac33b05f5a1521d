#pragma once

#include <string>
#include <string_view>

#include "engine/common/hierarchy.h"
#include "engine/common/run_context.h"

namespace plindo {

/// A line of an old hierarchy block: a comment line (its first character other than blank
/// or tab is ";") without ";;". Any other line ends the block.
bool IsOldBlockLine(std::string_view line);

struct FileUpdate {
  std::string backup;    // the backup that holds the file as it was before
  bool changed = false;  // false when the file held this block already: nothing was written
};

/// Writes the hierarchy into the chosen file at `path` after every marker line, in place of
/// the block an earlier run left there: first repairs its line ends where they need it,
/// each rewrite after a numbered backup. A link is followed; a read-only file is left alone
/// (FileError).
FileUpdate AlterFile(RunContext& ctx, const Hierarchy& hierarchy, const std::string& path);

/// What the file at `path` would hold after the block update (without the line-end repair).
std::string RenderUpdate(RunContext& ctx, const Hierarchy& hierarchy, const std::string& path);

}  // namespace plindo
