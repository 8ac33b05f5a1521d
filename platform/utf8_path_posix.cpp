#include "platform/utf8_path.h"

namespace plindo {

// The system takes names as bytes, and so does the program.
std::filesystem::path PathFromUtf8(const std::string& path) { return std::filesystem::path(path); }

std::string Utf8FromPath(const std::filesystem::path& path) { return path.string(); }

}  // namespace plindo
