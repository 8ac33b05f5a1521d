#include "lsp/path_pattern.h"

namespace plindo {

bool MatchesPattern(std::string_view pattern, std::string_view path) {
  if (pattern.empty()) return path.empty();
  if (pattern.substr(0, 3) == "**/") {
    // No folders, or any number of them.
    if (MatchesPattern(pattern.substr(3), path)) return true;
    for (std::size_t slash = path.find('/'); slash != std::string_view::npos;
         slash = path.find('/', slash + 1)) {
      if (MatchesPattern(pattern.substr(3), path.substr(slash + 1))) return true;
    }
    return false;
  }
  if (pattern.substr(0, 2) == "**") {
    for (std::size_t skip = 0; skip <= path.size(); ++skip) {
      if (MatchesPattern(pattern.substr(2), path.substr(skip))) return true;
    }
    return false;
  }
  if (pattern.front() == '*') {
    for (std::size_t skip = 0; skip <= path.size(); ++skip) {
      if (MatchesPattern(pattern.substr(1), path.substr(skip))) return true;
      if (skip < path.size() && path[skip] == '/') break;
    }
    return false;
  }
  if (path.empty()) return false;
  if (pattern.front() != '?' && pattern.front() != path.front()) return false;
  if (pattern.front() == '?' && path.front() == '/') return false;
  return MatchesPattern(pattern.substr(1), path.substr(1));
}

}  // namespace plindo
