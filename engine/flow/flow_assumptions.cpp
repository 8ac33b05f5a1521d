#include "engine/flow/flow_assumptions.h"

#include <charconv>

#include "engine/common/text.h"
#include "engine/flow/flow_line.h"

namespace plindo {
namespace {

// A depth past every processor's stack is taken for a slip of the user.
constexpr int kMaxAssumedDepth = 255;

std::optional<int> DepthOf(std::string_view text) {
  int depth = -1;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), depth);
  if (error != std::errc() || end != text.data() + text.size() || depth < 0 ||
      depth > kMaxAssumedDepth) {
    return std::nullopt;
  }
  return depth;
}

bool IsName(std::string_view text) {
  if (text.empty()) return false;
  for (const char c : text) {
    if (!IsWordChar(c)) return false;
  }
  return true;
}

}  // namespace

std::optional<Assumption> AssumptionInComment(std::string_view line) {
  const std::size_t semicolon = line.find(';');
  if (semicolon == std::string_view::npos) return std::nullopt;
  std::string_view rest = line.substr(semicolon + 1);
  if (!EqualsIgnoringCase(NextWord(rest), "plindo:")) return std::nullopt;
  const std::string_view verb = NextWord(rest);
  const std::string_view name = NextWord(rest);
  if (!IsName(name)) return std::nullopt;
  Assumption assumption;
  assumption.name = std::string(name);
  if (EqualsIgnoringCase(verb, "no-return")) {
    assumption.kind = Assumption::Kind::kNoReturn;
    return Trim(rest).empty() ? std::optional(assumption) : std::nullopt;
  }
  if (!EqualsIgnoringCase(verb, "assume") || !EqualsIgnoringCase(NextWord(rest), "depth")) {
    return std::nullopt;
  }
  const std::optional<int> depth = DepthOf(NextWord(rest));
  if (!depth || !Trim(rest).empty()) return std::nullopt;
  assumption.depth = *depth;
  return assumption;
}

std::optional<Assumption> AssumptionOfOption(std::string_view text) {
  const std::size_t equals = text.find('=');
  if (equals == std::string_view::npos || !IsName(text.substr(0, equals))) return std::nullopt;
  const std::optional<int> depth = DepthOf(text.substr(equals + 1));
  if (!depth) return std::nullopt;
  Assumption assumption;
  assumption.name = std::string(text.substr(0, equals));
  assumption.depth = *depth;
  assumption.source = "--assume";
  return assumption;
}

std::optional<Assumption> NoReturnOfOption(std::string_view text) {
  if (!IsName(text)) return std::nullopt;
  Assumption assumption;
  assumption.kind = Assumption::Kind::kNoReturn;
  assumption.name = std::string(text);
  assumption.source = "--no-return";
  return assumption;
}

const Assumption* FindAssumption(const std::vector<Assumption>& assumptions, Assumption::Kind kind,
                                 std::string_view name) {
  for (const Assumption& assumption : assumptions) {
    if (assumption.kind == kind && EqualsIgnoringCase(assumption.name, name)) return &assumption;
  }
  return nullptr;
}

}  // namespace plindo
