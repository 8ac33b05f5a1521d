#pragma once

#include <filesystem>
#include <string>

namespace plindo {

/// Paths are UTF-8 byte strings inside the program. These turn one into the path the
/// standard library hands to the system, and a path it hands back into UTF-8 again. Where
/// the system takes bytes they are taken as they are, so any name the system gave survives.
std::filesystem::path PathFromUtf8(const std::string& path);
std::string Utf8FromPath(const std::filesystem::path& path);

}  // namespace plindo
