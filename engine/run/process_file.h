#pragma once

#include <string>

#include "engine/common/run_context.h"
#include "engine/run/run_result.h"
#include "platform/text_sink.h"

namespace plindo {

/// One analysis run of the file `file_name` in `folder`, up to the hierarchy in the file
/// (when the settings ask for it and the file holds the marker) or in the text sink. Never
/// throws: a failure ends the run with the busy pointer gone and is described in the result.
RunResult ProcessFile(RunContext& ctx, TextSink& sink, const std::string& folder,
                      const std::string& file_name);

}  // namespace plindo
