#include "engine/common/source_kinds.h"

#include <string>

#include "engine/common/text.h"

namespace plindo {
namespace {

/// The part of a name from its last dot, lower-cased; "" when there is none or the dot
/// stands first (".asm" alone names a hidden file, no source).
std::string ExtensionOf(std::string_view name) {
  const std::size_t slash = name.find_last_of("/\\");
  if (slash != std::string_view::npos) name.remove_prefix(slash + 1);
  const std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos || dot == 0) return "";
  return ToLowerAscii(name.substr(dot));
}

}  // namespace

bool IsAssemblySource(std::string_view name) {
  const std::string extension = ExtensionOf(name);
  return extension == ".asm" || extension == ".s" || extension == ".as";
}

std::optional<Dialect> DialectOfName(std::string_view name) {
  if (ExtensionOf(name) == ".s") return Dialect::kPicAs;
  return std::nullopt;
}

}  // namespace plindo
