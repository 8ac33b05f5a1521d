#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace plindo {

/// What the user states of a routine that the program cannot show: its depth below a call
/// (code of another module, a library, C) or that it never returns to the instruction after
/// its call, so what follows the call is not code.
struct FlowAssumption {
  enum class Kind { kDepth, kNoReturn };
  Kind kind = Kind::kDepth;
  std::string name;
  int depth = 0;       // kDepth: levels of the return stack below the call
  std::string source;  // where it was stated: "--assume", "main.asm:12", ...
};

/// The statement a source line's comment makes, if any, in its one form:
/// "; plindo: assume NAME depth N" or "; plindo: no-return NAME" (the words in any case).
std::optional<FlowAssumption> AssumptionInComment(std::string_view line);

/// "NAME=DEPTH" as --assume takes it; none when it is not of that form or the depth is not a
/// number from 0 to 255.
std::optional<FlowAssumption> AssumptionOfOption(std::string_view text);

}  // namespace plindo
