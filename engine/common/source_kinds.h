#pragma once

#include <optional>
#include <string_view>

#include "engine/common/dialect.h"

namespace plindo {

/// Whether a file, by its name or path, is an assembly source that a run reads as a program:
/// ".asm" (MPASM), ".s", ".S" and ".as" (pic-as), in any letter case, with a name before the
/// dot. Every front end asks here, so a new kind of source is added once.
bool IsAssemblySource(std::string_view name);

/// The dialect a source's name tells: pic-as for ".s" and ".S", the assembler's own; none
/// for ".asm" and the rest, which are written in either and tell it by their lines.
std::optional<Dialect> DialectOfName(std::string_view name);

}  // namespace plindo
