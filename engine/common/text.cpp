/*
 * Small text and path helpers: trimming and word splitting over views, ASCII lower-casing,
 * case-blind search, and path splitting at the platform's separators.
 */
#include "engine/common/text.h"

#include <algorithm>

namespace plindo {
namespace {

// On Windows both slashes separate; elsewhere only '/', so a backslash stays part of a name.
bool IsSeparator(char c) {
#if defined(_WIN32)
  return c == '\\' || c == '/';
#else
  return c == '/';
#endif
}

std::size_t LastSeparator(const std::string& path) {
  // i runs from size down to 1 and tests i - 1, so the unsigned index never wraps below zero.
  for (std::size_t i = path.size(); i > 0; --i) {
    if (IsSeparator(path[i - 1])) return i - 1;
  }
  return std::string::npos;
}

}  // namespace

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

std::string_view NextWord(std::string_view& rest) {
  rest = Trim(rest);
  std::size_t end = 0;
  while (end < rest.size() && !IsBlank(rest[end])) ++end;
  const std::string_view word = rest.substr(0, end);
  rest = Trim(rest.substr(end));
  return word;
}

LowerWord::LowerWord(std::string_view word) {
  // A longer word leaves size_ at 0, so View() gives "".
  if (word.size() > kCapacity) return;
  for (char c : word) text_[size_++] = LowerAscii(c);
}

std::string ToLowerAscii(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = LowerAscii(c);
  return lower;
}

bool ContainsIgnoringCase(std::string_view text, std::string_view lower_needle) {
  // Only the text's letters are lowered, so the needle must already be lower case; an empty needle
  // counts as found even in empty text, where search returns end.
  auto it = std::search(text.begin(), text.end(), lower_needle.begin(), lower_needle.end(),
                        [](char a, char b) { return LowerAscii(a) == b; });
  return it != text.end() || lower_needle.empty();
}

std::string BareName(const std::string& path) {
  std::size_t separator = LastSeparator(path);
  return separator == std::string::npos ? path : path.substr(separator + 1);
}

std::string FolderOf(const std::string& path) {
  std::size_t separator = LastSeparator(path);
  return separator == std::string::npos ? "" : path.substr(0, separator);
}

std::string JoinPath(const std::string& folder, const std::string& name) {
  return folder + kPathSeparator + name;
}

}  // namespace plindo
