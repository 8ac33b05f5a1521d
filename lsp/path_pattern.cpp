#include "lsp/path_pattern.h"

#include "engine/common/text.h"

namespace plindo {
namespace {

/// "/" parts folders on every system, as it does in a pattern the user wrote.
bool IsSeparator(char c) { return c == '/' || c == kPathSeparator; }

std::size_t NextSeparator(std::string_view path, std::size_t from) {
  while (from < path.size() && !IsSeparator(path[from])) ++from;
  return from < path.size() ? from : std::string_view::npos;
}

}  // namespace

bool MatchesPattern(std::string_view pattern, std::string_view path) {
  if (pattern.empty()) return path.empty();
  if (pattern.size() >= 3 && pattern.substr(0, 2) == "**" && IsSeparator(pattern[2])) {
    // No folders, or any number of them.
    if (MatchesPattern(pattern.substr(3), path)) return true;
    for (std::size_t slash = NextSeparator(path, 0); slash != std::string_view::npos;
         slash = NextSeparator(path, slash + 1)) {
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
      if (skip < path.size() && IsSeparator(path[skip])) break;
    }
    return false;
  }
  if (path.empty()) return false;
  const bool both_separators = IsSeparator(pattern.front()) && IsSeparator(path.front());
  if (pattern.front() != '?' && pattern.front() != path.front() && !both_separators) return false;
  if (pattern.front() == '?' && IsSeparator(path.front())) return false;
  return MatchesPattern(pattern.substr(1), path.substr(1));
}

}  // namespace plindo
