#pragma once

#include <string>

#include "engine/run_context.h"

namespace plindo {

/// One expansion pass over MacroCalls: every invocation entry is replaced by the invoked
/// macro's entries. True when it met an invocation entry.
bool ExpandMacros(RunContext& ctx, const std::string& sFName);

}  // namespace plindo
