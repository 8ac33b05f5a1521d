#include "engine/common/source_kinds.h"

#include <string>

#include "engine/common/text.h"

namespace plindo {

bool IsAssemblySource(std::string_view name) {
  const std::size_t slash = name.find_last_of("/\\");
  if (slash != std::string_view::npos) name.remove_prefix(slash + 1);
  const std::size_t dot = name.rfind('.');
  // ".asm" alone names a hidden file, no source.
  if (dot == std::string_view::npos || dot == 0) return false;
  const std::string extension = ToLowerAscii(name.substr(dot));
  return extension == ".asm" || extension == ".s" || extension == ".as";
}

}  // namespace plindo
