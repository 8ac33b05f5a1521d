#include <sys/stat.h>

#include "tests/support/special_files.h"

namespace plindo {

std::string DevicePath() { return "/dev/zero"; }

bool MakeNamedPipe(const std::string& path) { return ::mkfifo(path.c_str(), 0600) == 0; }

}  // namespace plindo
