#pragma once

#include "engine/classic/source_files.h"
#include "engine/common/processor.h"
#include "engine/common/run_context.h"

namespace plindo {

/// The processor the run is for, found where the flow analysis finds it: --processor (or the
/// project's device) first, then in the files in queue order a processor header among them or
/// a "list p=" or "processor" line. Family kUnknown and no name when none is named anywhere.
Processor NamedProcessor(RunContext& ctx, const SourceFiles& files);

}  // namespace plindo
