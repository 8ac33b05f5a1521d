#pragma once

#include <string>

namespace plindo {

/// A device that every system of its kind has ("/dev/zero", "NUL"), to name where a source
/// file is expected.
std::string DevicePath();

/// Makes a named pipe at `path`; false where the system keeps no pipe in a folder (Windows).
bool MakeNamedPipe(const std::string& path);

}  // namespace plindo
