#include "engine/flow/flow_guesses.h"

#include <algorithm>
#include <array>

namespace plindo {
namespace {

struct KindWords {
  GuessKind kind;
  const char* one;   // after "1 "
  const char* many;  // after the count
};

constexpr std::array<KindWords, 6> kKinds = {{
    {GuessKind::kCallOfUnknown, "call of a routine defined nowhere",
     "calls of routines defined nowhere"},
    {GuessKind::kJumpToUnknown, "jump to a label defined nowhere",
     "jumps to labels defined nowhere"},
    {GuessKind::kUnknownWord, "unknown instruction or macro", "unknown instructions or macros"},
    {GuessKind::kUnresolvedJump, "jump that cannot be worked out",
     "jumps that cannot be worked out"},
    {GuessKind::kStackChange, "change of the return stack at run time",
     "changes of the return stack at run time"},
    {GuessKind::kUnknownPage, "call or jump whose page is not known",
     "calls or jumps whose page is not known"},
}};

// Names shown for each kind; the rest stand as "...".
constexpr std::size_t kShownNames = 3;

}  // namespace

std::vector<std::string> GuessReasons(const std::vector<FlowGuess>& guesses) {
  std::vector<std::string> reasons;
  for (const KindWords& words : kKinds) {
    std::size_t count = 0;
    std::vector<std::string> names;
    bool more = false;
    for (const FlowGuess& guess : guesses) {
      if (guess.kind != words.kind) continue;
      ++count;
      if (guess.name.empty() || std::find(names.begin(), names.end(), guess.name) != names.end()) {
        continue;
      }
      if (names.size() == kShownNames) {
        more = true;
      } else {
        names.push_back(guess.name);
      }
    }
    if (count == 0) continue;
    std::string reason = std::to_string(count) + " " + (count == 1 ? words.one : words.many);
    if (!names.empty()) {
      reason += " (";
      for (std::size_t i = 0; i < names.size(); ++i) reason += (i > 0 ? ", " : "") + names[i];
      reason += more ? ", ...)" : ")";
    }
    reasons.push_back(std::move(reason));
  }
  return reasons;
}

}  // namespace plindo
