#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace plindo {

/// What an expression can ask about a name: its value (none when it has no known value) and
/// whether it is defined at all.
struct SymbolLookup {
  std::function<std::optional<int64_t>(std::string_view)> value;
  std::function<bool(std::string_view)> defined;
};

/// Told why a value is unknown where the text passes the reader's limits: nested too deep,
/// or a number that does not fit in 63 bits.
using ExpressionWarning = std::function<void(const std::string&)>;

/// The value of an assembler expression: numbers in every notation of the assembler (a bare
/// number in `radix`), characters, symbols, "$" (`here`, when known), the arithmetic, shift,
/// bit, logical and comparison operators with C's precedence, and defined(). No value when a
/// part of it cannot be known.
std::optional<int64_t> EvaluateExpression(std::string_view text, const SymbolLookup& symbols,
                                          int radix = 16,
                                          std::optional<int64_t> here = std::nullopt,
                                          const ExpressionWarning& warn = {});

/// A number written alone in one of the assembler's notations; no value when it is none or
/// does not fit in 63 bits.
std::optional<int64_t> ParseNumber(std::string_view text, int radix);

}  // namespace plindo
