#include "engine/common/expression.h"

#include <cctype>
#include <string>

#include "engine/common/text.h"

namespace plindo {
namespace {

bool IsNameStart(char c) {
  return std::isalpha(static_cast<unsigned char>(c)) != 0 || c == '_' || c == '?' || c == '#' ||
         c == '.' || c == '@';
}

bool IsNameChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_' || c == '?' || c == '#' ||
         c == '.' || c == '@';
}

int DigitValue(char c) {
  c = LowerAscii(c);
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'z') return c - 'a' + 10;
  return 99;
}

/// Parentheses and prefix operators nested deeper than this leave the value unknown: the
/// reader descends by recursion, and no real expression comes near.
constexpr int kMaxNesting = 128;

/// The value of `digits` in `radix`; none, with `too_long` set, when it passes INT64_MAX.
std::optional<int64_t> Digits(std::string_view digits, int radix, bool& too_long) {
  if (digits.empty()) return std::nullopt;
  int64_t value = 0;
  for (char c : digits) {
    const int digit = DigitValue(c);
    if (digit >= radix) {
      too_long = false;
      return std::nullopt;
    }
    too_long = too_long || value > (INT64_MAX - digit) / radix;
    if (!too_long) value = value * radix + digit;
  }
  if (too_long) return std::nullopt;
  return value;
}

std::optional<int64_t> NumberOf(std::string_view text, int radix, bool& too_long) {
  if (text.empty()) return std::nullopt;
  if (text.size() > 2 && text[0] == '0' && LowerAscii(text[1]) == 'x') {
    return Digits(text.substr(2), 16, too_long);
  }
  if (text.front() == '.') return Digits(text.substr(1), 10, too_long);
  if (std::isdigit(static_cast<unsigned char>(text.front())) == 0) return std::nullopt;
  // A suffix names the radix where the digits allow no doubt: 1Fh, 17o.
  const char last = LowerAscii(text.back());
  const std::string_view body = text.substr(0, text.size() - 1);
  if (last == 'h' && radix != 16) return Digits(body, 16, too_long);
  if (last == 'h' && radix == 16) {
    bool whole_too_long = false;
    if (std::optional<int64_t> whole = Digits(text, 16, whole_too_long)) return whole;
    if (whole_too_long) {
      too_long = true;
      return std::nullopt;
    }
    return Digits(body, 16, too_long);
  }
  if (last == 'o') return Digits(body, 8, too_long);
  // Where b and d are no digits: 0b101, 101b, 17q, 10d.
  if (radix != 16) {
    if (text.size() > 2 && text[0] == '0' && LowerAscii(text[1]) == 'b') {
      return Digits(text.substr(2), 2, too_long);
    }
    if (last == 'b') return Digits(body, 2, too_long);
    if (last == 'q') return Digits(body, 8, too_long);
    if (last == 'd') return Digits(body, 10, too_long);
  }
  return Digits(text, radix, too_long);
}

/// A recursive-descent reader of one expression; any part it cannot read or know makes the
/// whole value unknown.
class Parser {
 public:
  Parser(std::string_view text, const SymbolLookup& symbols, int radix, std::optional<int64_t> here,
         const ExpressionWarning& warn)
      : text_(text), symbols_(symbols), radix_(radix), here_(here), warn_(warn) {}

  std::optional<int64_t> Whole() {
    std::optional<int64_t> value = Binary(0);
    SkipBlanks();
    if (at_ != text_.size()) return std::nullopt;
    return known_ ? value : std::nullopt;
  }

 private:
  // Binary operators by precedence level, lowest first (C's order).
  static int Level(std::string_view op) {
    if (op == "||") return 1;
    if (op == "&&") return 2;
    if (op == "|") return 3;
    if (op == "^") return 4;
    if (op == "&") return 5;
    if (op == "==" || op == "!=") return 6;
    if (op == "<" || op == ">" || op == "<=" || op == ">=") return 7;
    if (op == "<<" || op == ">>") return 8;
    if (op == "+" || op == "-") return 9;
    if (op == "*" || op == "/" || op == "%") return 10;
    return 0;
  }

  std::string_view PeekOperator() {
    SkipBlanks();
    static constexpr std::string_view kOperators[] = {
        "||", "&&", "==", "!=", "<=", ">=", "<<", ">>", "|",
        "^",  "&",  "<",  ">",  "+",  "-",  "*",  "/",  "%"};
    for (std::string_view op : kOperators) {
      if (text_.substr(at_, op.size()) == op) return op;
    }
    return {};
  }

  std::optional<int64_t> Binary(int min_level) {
    std::optional<int64_t> left = Unary();
    for (;;) {
      const std::string_view op = PeekOperator();
      const int level = Level(op);
      if (op.empty() || level <= min_level) return left;
      at_ += op.size();
      std::optional<int64_t> right = Binary(level);
      left = Apply(op, left, right);
    }
  }

  std::optional<int64_t> Apply(std::string_view op, std::optional<int64_t> a,
                               std::optional<int64_t> b) {
    if (!a || !b) return std::nullopt;
    const int64_t x = *a, y = *b;
    if (op == "||") return (x != 0 || y != 0) ? 1 : 0;
    if (op == "&&") return (x != 0 && y != 0) ? 1 : 0;
    if (op == "|") return x | y;
    if (op == "^") return x ^ y;
    if (op == "&") return x & y;
    if (op == "==") return x == y ? 1 : 0;
    if (op == "!=") return x != y ? 1 : 0;
    if (op == "<") return x < y ? 1 : 0;
    if (op == ">") return x > y ? 1 : 0;
    if (op == "<=") return x <= y ? 1 : 0;
    if (op == ">=") return x >= y ? 1 : 0;
    if (op == "<<" || op == ">>") {
      if (y < 0 || y > 62) return Unknown();
      return op == "<<" ? static_cast<int64_t>(static_cast<uint64_t>(x) << y) : x >> y;
    }
    if (op == "+") return static_cast<int64_t>(static_cast<uint64_t>(x) + static_cast<uint64_t>(y));
    if (op == "-") return static_cast<int64_t>(static_cast<uint64_t>(x) - static_cast<uint64_t>(y));
    if (op == "*") return static_cast<int64_t>(static_cast<uint64_t>(x) * static_cast<uint64_t>(y));
    if (y == 0 || (x == INT64_MIN && y == -1)) return Unknown();
    return op == "/" ? x / y : x % y;
  }

  std::optional<int64_t> Unknown() {
    known_ = false;
    return std::nullopt;
  }

  /// The depth of the Unary calls now open, which every nesting passes through.
  class Nesting {
   public:
    explicit Nesting(int& depth) : depth_(++depth) {}
    ~Nesting() { --depth_; }

   private:
    int& depth_;
  };

  std::optional<int64_t> TooDeep() {
    if (!too_deep_ && warn_) {
      warn_("expression nested more than " + std::to_string(kMaxNesting) +
            " deep; its value is unknown");
    }
    too_deep_ = true;
    return Unknown();
  }

  std::optional<int64_t> Unary() {
    const Nesting nesting(depth_);
    if (depth_ > kMaxNesting || too_deep_) return TooDeep();
    SkipBlanks();
    if (at_ == text_.size()) return Unknown();
    const char c = text_[at_];
    if (c == '-' || c == '+' || c == '~' || (c == '!' && text_.substr(at_, 2) != "!=")) {
      ++at_;
      std::optional<int64_t> value = Unary();
      if (!value) return std::nullopt;
      if (c == '-') return static_cast<int64_t>(0 - static_cast<uint64_t>(*value));
      if (c == '~') return ~*value;
      if (c == '!') return *value == 0 ? 1 : 0;
      return value;
    }
    return Primary();
  }

  std::optional<int64_t> Primary() {
    const char c = text_[at_];
    if (c == '(') {
      ++at_;
      std::optional<int64_t> value = Binary(0);
      SkipBlanks();
      if (at_ >= text_.size() || text_[at_] != ')') return Unknown();
      ++at_;
      return value;
    }
    if (c == '$') {
      ++at_;
      return here_ ? here_ : Unknown();
    }
    if (c == '\'') return Quoted(at_ + 1, 256);
    const std::size_t start = at_;
    while (at_ < text_.size() && (IsNameChar(text_[at_]) || text_[at_] == '\'')) {
      if (text_[at_] == '\'') return Prefixed(start);
      ++at_;
    }
    const std::string_view word = text_.substr(start, at_ - start);
    if (word.empty()) return Unknown();
    bool too_long = false;
    if (std::optional<int64_t> number = NumberOf(word, radix_, too_long)) return number;
    if (too_long) {
      if (warn_) {
        warn_("number " + std::string(word) + " does not fit in 63 bits; its value is unknown");
      }
      return Unknown();
    }
    if (EqualsIgnoringCase(word, "defined")) return Defined();
    if (!IsNameStart(word.front())) return Unknown();
    std::optional<int64_t> value = symbols_.value ? symbols_.value(word) : std::nullopt;
    return value ? value : Unknown();
  }

  // H'1F', D'10', B'101', O'17', A'c': the letter names the radix.
  std::optional<int64_t> Prefixed(std::size_t start) {
    const std::string_view prefix = text_.substr(start, at_ - start);
    if (prefix.size() != 1) return Unknown();
    switch (LowerAscii(prefix.front())) {
      case 'h':
        return Quoted(at_ + 1, 16);
      case 'd':
        return Quoted(at_ + 1, 10);
      case 'b':
        return Quoted(at_ + 1, 2);
      case 'o':
        return Quoted(at_ + 1, 8);
      case 'a':
        return Quoted(at_ + 1, 256);
      default:
        return Unknown();
    }
  }

  /// The text up to the closing quote from `from`, in `radix` (256: one character).
  std::optional<int64_t> Quoted(std::size_t from, int radix) {
    const std::size_t close = text_.find('\'', from);
    if (close == std::string_view::npos) return Unknown();
    const std::string_view inside = text_.substr(from, close - from);
    at_ = close + 1;
    if (radix == 256) {
      if (inside.size() != 1) return Unknown();
      return static_cast<unsigned char>(inside.front());
    }
    bool too_long = false;
    std::optional<int64_t> value = Digits(inside, radix, too_long);
    return value ? value : Unknown();
  }

  std::optional<int64_t> Defined() {
    SkipBlanks();
    const bool parenthesis = at_ < text_.size() && text_[at_] == '(';
    if (parenthesis) ++at_;
    SkipBlanks();
    const std::size_t start = at_;
    while (at_ < text_.size() && IsNameChar(text_[at_])) ++at_;
    const std::string_view name = text_.substr(start, at_ - start);
    SkipBlanks();
    if (parenthesis) {
      if (at_ >= text_.size() || text_[at_] != ')') return Unknown();
      ++at_;
    }
    if (name.empty()) return Unknown();
    return symbols_.defined && symbols_.defined(name) ? 1 : 0;
  }

  void SkipBlanks() {
    while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\t')) ++at_;
  }

  std::string_view text_;
  const SymbolLookup& symbols_;
  int radix_;
  std::optional<int64_t> here_;
  const ExpressionWarning& warn_;
  std::size_t at_ = 0;
  bool known_ = true;
  int depth_ = 0;
  bool too_deep_ = false;
};

}  // namespace

std::optional<int64_t> ParseNumber(std::string_view text, int radix) {
  bool too_long = false;
  return NumberOf(text, radix, too_long);
}

std::optional<int64_t> EvaluateExpression(std::string_view text, const SymbolLookup& symbols,
                                          int radix, std::optional<int64_t> here,
                                          const ExpressionWarning& warn) {
  return Parser(text, symbols, radix, here, warn).Whole();
}

}  // namespace plindo
