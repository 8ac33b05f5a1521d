#pragma once

#include <string_view>

namespace plindo {

/// Whether a path (folders parted by "/" or the system's separator) matches a pattern in
/// which "*" stands for any run of characters within one folder's name, "**/" for any
/// folders, "**" for anything and "?" for one character.
bool MatchesPattern(std::string_view pattern, std::string_view path);

}  // namespace plindo
