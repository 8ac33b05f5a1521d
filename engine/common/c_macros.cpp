#include "engine/common/c_macros.h"

#include <array>
#include <unordered_set>

#include "engine/common/text.h"

namespace plindo {
namespace {

// A line that grows past this by expansion holds a macro that grows without end.
constexpr std::size_t kMaxExpandedLine = 1 << 16;
// Nesting of expansions deeper than this is taken for the same.
constexpr int kMaxDepth = 64;

// Looked up, as every character of every line is.
constexpr std::array<bool, 256> kNameChars = [] {
  std::array<bool, 256> table{};
  for (int c = 0; c < 256; ++c) {
    table[c] = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '_' || c == '?' || c == '$' || c == '.' || c == '@';
  }
  return table;
}();

bool StartsName(char c) { return IsCNameChar(c) && !(c >= '0' && c <= '9') && c != '.'; }

/// Where the quoted text starting at `at` ends (after its closing quote); a quote with no
/// partner on the line is an ordinary character.
std::size_t AfterQuote(std::string_view text, std::size_t at) {
  const std::size_t close = text.find(text[at], at + 1);
  return close == std::string_view::npos ? at + 1 : close + 1;
}

/// The arguments of a call whose "(" is at `open`; `end` moves past the ")". None when the
/// parentheses do not close on the line.
std::optional<std::vector<std::string_view>> Arguments(std::string_view text, std::size_t open,
                                                       std::size_t& end) {
  std::vector<std::string_view> arguments;
  int depth = 0;
  std::size_t start = open + 1;
  for (std::size_t i = open; i < text.size();) {
    const char c = text[i];
    if (c == '"' || c == '\'') {
      i = AfterQuote(text, i);
      continue;
    }
    if (c == '(') ++depth;
    if (c == ')' && --depth == 0) {
      arguments.push_back(Trim(text.substr(start, i - start)));
      end = i + 1;
      return arguments;
    }
    if (c == ',' && depth == 1) {
      arguments.push_back(Trim(text.substr(start, i - start)));
      start = i + 1;
    }
    ++i;
  }
  return std::nullopt;
}

/// The body with each parameter replaced by its argument, and "##" joining what is around it.
std::string PutArguments(const CMacro& macro, const std::vector<std::string_view>& arguments) {
  std::string result;
  const std::string_view body = macro.body;
  for (std::size_t i = 0; i < body.size();) {
    if (!StartsName(body[i])) {
      result += body[i++];
      continue;
    }
    std::size_t end = i;
    while (end < body.size() && IsCNameChar(body[end])) ++end;
    const std::string_view name = body.substr(i, end - i);
    bool replaced = false;
    for (std::size_t k = 0; k < macro.params.size(); ++k) {
      if (macro.params[k] == name) {
        if (k < arguments.size()) result += arguments[k];
        replaced = true;
        break;
      }
    }
    if (!replaced) result += name;
    i = end;
  }
  for (std::size_t paste = result.find("##"); paste != std::string::npos;
       paste = result.find("##", paste)) {
    std::size_t from = paste;
    while (from > 0 && IsBlank(result[from - 1])) --from;
    std::size_t to = paste + 2;
    while (to < result.size() && IsBlank(result[to])) ++to;
    result.erase(from, to - from);
    paste = from;
  }
  return result;
}

class Expander {
 public:
  Expander(const CMacros& macros, bool keep_defined)
      : macros_(macros), keep_defined_(keep_defined) {}

  void Expand(std::string_view text, std::string& out, int depth) {
    for (std::size_t i = 0; i < text.size();) {
      const char c = text[i];
      if (out.size() > kMaxExpandedLine || depth > kMaxDepth) {
        out += text.substr(i);
        return;
      }
      if (c == '"' || c == '\'') {
        const std::size_t end = AfterQuote(text, i);
        out += text.substr(i, end - i);
        i = end;
        continue;
      }
      std::size_t end = i;
      if (!IsCNameChar(c)) {
        while (end < text.size() && !IsCNameChar(text[end]) && text[end] != '"' &&
               text[end] != '\'') {
          ++end;
        }
        out += text.substr(i, end - i);
        i = end;
        continue;
      }
      while (end < text.size() && IsCNameChar(text[end])) ++end;
      const std::string_view name = text.substr(i, end - i);
      if (!StartsName(c)) {
        // A number, or a word after a ".": no macro's name.
        out += name;
        i = end;
        continue;
      }
      if (keep_defined_ && name == "defined") {
        end = KeepDefinedOperand(text, end);
        out += text.substr(i, end - i);
        i = end;
        continue;
      }
      auto macro = macros_.find(name);
      if (macro == macros_.end() || open_.count(macro->first) != 0) {
        out += name;
        i = end;
        continue;
      }
      std::string replacement;
      if (macro->second.function_like) {
        std::size_t open = end;
        while (open < text.size() && IsBlank(text[open])) ++open;
        std::size_t after = open;
        std::optional<std::vector<std::string_view>> arguments;
        if (open < text.size() && text[open] == '(') arguments = Arguments(text, open, after);
        if (!arguments) {
          // A function-like macro's name without arguments is left as it is.
          out += name;
          i = end;
          continue;
        }
        replacement = PutArguments(macro->second, *arguments);
        end = after;
      } else {
        replacement = macro->second.body;
      }
      open_.insert(macro->first);
      Expand(replacement, out, depth + 1);
      open_.erase(macro->first);
      i = end;
    }
  }

 private:
  /// Past "defined NAME" or "defined(NAME)" from `at` (after the word).
  static std::size_t KeepDefinedOperand(std::string_view text, std::size_t at) {
    std::size_t i = at;
    while (i < text.size() && IsBlank(text[i])) ++i;
    if (i < text.size() && text[i] == '(') {
      const std::size_t close = text.find(')', i);
      return close == std::string_view::npos ? text.size() : close + 1;
    }
    while (i < text.size() && IsCNameChar(text[i])) ++i;
    return i;
  }

  const CMacros& macros_;
  bool keep_defined_;
  std::unordered_set<std::string_view> open_;  // the macros being expanded
};

}  // namespace

bool IsCNameChar(char c) { return kNameChars[static_cast<unsigned char>(c)]; }

std::optional<std::pair<std::string, CMacro>> ParseCMacroDefinition(std::string_view text) {
  text = Trim(text);
  std::size_t end = 0;
  while (end < text.size() && IsCNameChar(text[end])) ++end;
  if (end == 0) return std::nullopt;
  std::pair<std::string, CMacro> result{std::string(text.substr(0, end)), {}};
  CMacro& macro = result.second;
  std::string_view rest = text.substr(end);
  if (!rest.empty() && rest.front() == '(') {
    const std::size_t close = rest.find(')');
    if (close == std::string_view::npos) return std::nullopt;
    macro.function_like = true;
    std::string_view params = rest.substr(1, close - 1);
    while (!Trim(params).empty()) {
      const std::size_t comma = params.find(',');
      macro.params.emplace_back(Trim(params.substr(0, comma)));
      if (comma == std::string_view::npos) break;
      params.remove_prefix(comma + 1);
    }
    rest.remove_prefix(close + 1);
  }
  macro.body = Trim(rest);
  return result;
}

std::string ExpandCMacros(std::string_view text, const CMacros& macros, bool keep_defined) {
  std::string out;
  if (macros.empty()) return std::string(text);
  Expander(macros, keep_defined).Expand(text, out, 0);
  return out;
}

}  // namespace plindo
