#pragma once

#include <string_view>

namespace plindo {

/// Whether a file, by its name or path, is an assembly source that a run reads as a program:
/// ".asm" (MPASM), ".s", ".S" and ".as" (pic-as), in any letter case, with a name before the
/// dot. Every front end asks here, so a new kind of source is added once.
bool IsAssemblySource(std::string_view name);

}  // namespace plindo
