#include "platform/utf8_path.h"
#include "platform/wide_text_win.h"

namespace plindo {

// The standard library would read a narrow path in the ANSI code page, which cannot name
// every file; the wide form can.
std::filesystem::path PathFromUtf8(const std::string& path) {
  return std::filesystem::path(WideFromUtf8(path));
}

std::string Utf8FromPath(const std::filesystem::path& path) { return Utf8FromWide(path.native()); }

}  // namespace plindo
