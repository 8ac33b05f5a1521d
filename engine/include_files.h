#pragma once

#include <string>

#include "engine/run_context.h"
#include "engine/working_list.h"

namespace plindo {

/// The include operand without its brackets and quotes, trimmed, with "\" turned into the
/// platform's separator.
std::string CleanIncludeOperand(const std::string& sFile);

/// Resolves an include operand against the current folder, then the standard include folder,
/// then as written, and queues the file in lstFiles unless that path is queued already.
/// A file found nowhere is dropped without a message.
void AddFile(const RunContext& ctx, WorkingList& lstFiles, const std::string& sFile);

}  // namespace plindo
