#pragma once

#include <string>
#include <string_view>

namespace plindo {

/// A space or a tab, the blanks between the words of a line.
inline bool IsBlank(char c) { return c == ' ' || c == '\t'; }
/// The text without blanks at either end.
std::string_view Trim(std::string_view text);
/// The next word of `rest` (up to a blank), taken off its front; `rest` keeps what follows,
/// trimmed.
std::string_view NextWord(std::string_view& rest);

/// ASCII-only lower-casing: the same on every machine and locale.
std::string ToLowerAscii(std::string_view text);
bool ContainsIgnoringCase(std::string_view text, std::string_view lower_needle);
inline char LowerAscii(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + ('a' - 'A')) : c;
}

inline bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
  }
  return true;
}

/// A short word lower-cased without allocating. A word longer than any directive or mnemonic
/// reads as "", which matches none of them.
class LowerWord {
 public:
  explicit LowerWord(std::string_view word);
  std::string_view View() const { return std::string_view(text_, size_); }
  bool operator==(std::string_view other) const { return View() == other; }

 private:
  static constexpr std::size_t kCapacity = 24;
  char text_[kCapacity];
  std::size_t size_ = 0;
};

/// The platform's path separator.
#if defined(_WIN32)
inline constexpr char kPathSeparator = '\\';
#else
inline constexpr char kPathSeparator = '/';
#endif

/// The part of a path after its last separator (the whole path when it has none).
std::string BareName(const std::string& path);
/// The folder part of a path, without the separator ("" when it has none).
std::string FolderOf(const std::string& path);
/// folder + one separator + name, also when the folder already ends in one.
std::string JoinPath(const std::string& folder, const std::string& name);

}  // namespace plindo
