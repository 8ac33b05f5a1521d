#include "tests/support/special_files.h"

namespace plindo {

std::string DevicePath() { return "NUL"; }

// Windows' named pipes live in their own name space (\\.\pipe\), never in a folder.
bool MakeNamedPipe(const std::string& /*path*/) { return false; }

}  // namespace plindo
