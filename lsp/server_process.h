#pragma once

#include <cstdint>

namespace plindo {

/// Ends the server once the editor's process `process` is gone, as an editor that dies sends
/// no exit.
void WatchClient(int64_t process);

/// Standard input and output carry the messages' bytes as they are: no line end is changed.
void UseBinaryStreams();

}  // namespace plindo
