#include "engine/flow/flow_line.h"

#include "engine/common/reserved_words.h"
#include "engine/common/text.h"

namespace plindo {
namespace {

/// Where the operand that starts at `start` ends: at the next comma outside quotes and
/// parentheses, else at the end. `depth` carries the parentheses left open from one operand to
/// the next.
std::size_t OperandEnd(std::string_view text, std::size_t start, int& depth) {
  char quote = 0;
  for (std::size_t i = start; i < text.size(); ++i) {
    const char c = text[i];
    if (quote != 0) {
      if (c == quote) quote = 0;
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == '(') {
      ++depth;
    } else if (c == ')') {
      --depth;
    } else if (c == ',' && depth <= 0) {
      return i;
    }
  }
  return text.size();
}

/// The line without its comment: from the first ";" outside quotes.
std::string_view WithoutComment(std::string_view line) {
  const std::size_t semicolon = line.find(';');
  if (semicolon == std::string_view::npos) return line;
  // Most comments have no quote before them: then the first ";" starts one.
  const std::string_view before = line.substr(0, semicolon);
  if (before.find('"') == std::string_view::npos && before.find('\'') == std::string_view::npos) {
    return before;
  }
  char quote = 0;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (quote != 0) {
      if (c == quote) quote = 0;
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == ';') {
      return line.substr(0, i);
    }
  }
  return line;
}

}  // namespace

bool IsWordChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
         c == '?' || c == '.' || c == '#' || c == '@';
}

SourceLine SplitLine(std::string_view line) {
  line = WithoutComment(line);
  SourceLine split;
  std::string_view rest = line;
  const bool first_column = !line.empty() && !IsBlank(line.front());
  std::string_view word = NextWord(rest);
  if (word.empty()) return split;
  if (const std::size_t equals = word.find('=');
      equals != std::string_view::npos && equals > 0 &&
      word.substr(0, equals).find_first_of("<>!=") == std::string_view::npos) {
    split.label = word.substr(0, equals);
    split.mnemonic = "=";
    split.operands =
        Trim(line.substr(static_cast<std::size_t>(word.data() - line.data()) + equals + 1));
    return split;
  }
  const bool colon = word.back() == ':';
  if (colon || (first_column && !ReadsAsIndented(word))) {
    split.label = colon ? word.substr(0, word.size() - 1) : word;
    word = NextWord(rest);
  }
  if (word.size() > 1 && word.front() == '=') {
    split.mnemonic = "=";
    split.operands = Trim(std::string_view(
        word.data() + 1, static_cast<std::size_t>(line.data() + line.size() - word.data() - 1)));
    return split;
  }
  split.mnemonic = word;
  split.operands = Trim(rest);
  return split;
}

std::string SubstituteWords(std::string_view line,
                            const std::unordered_map<std::string_view, std::string_view>& names) {
  std::string out;
  out.reserve(line.size());
  std::size_t at = 0;
  while (at < line.size()) {
    if (!IsWordChar(line[at])) {
      out.push_back(line[at++]);
      continue;
    }
    std::size_t end = at;
    while (end < line.size() && IsWordChar(line[end])) ++end;
    const std::string_view word = line.substr(at, end - at);
    auto found = names.find(word);
    out.append(found == names.end() ? word : found->second);
    at = end;
  }
  return out;
}

std::vector<std::string_view> SplitOperands(std::string_view text) {
  std::vector<std::string_view> parts;
  int depth = 0;
  for (std::size_t start = 0;;) {
    const std::size_t end = OperandEnd(text, start, depth);
    const std::string_view part = Trim(text.substr(start, end - start));
    if (!part.empty() || end < text.size() || !parts.empty()) parts.push_back(part);
    if (end == text.size()) return parts;
    start = end + 1;
  }
}

std::string_view FirstOperand(std::string_view text) {
  int depth = 0;
  return Trim(text.substr(0, OperandEnd(text, 0, depth)));
}

}  // namespace plindo
