// Prints the words of the engine's instruction-set table, one a line as "KIND WORD", for the
// extension's build to make the grammar's word lists from. Kinds: "preprocessor" (a word
// that starts with #), "directive", "control" (an instruction that changes the flow of
// control) and "instruction". Words the assembler does not reserve are left out: they are
// naming conventions, not keywords.
#include <cstdio>
#include <string_view>

#include "engine/common/instruction_set.h"

namespace {

std::string_view KindOf(const plindo::WordInfo& info) {
  if (info.word.starts_with('#')) return "preprocessor";
  if (info.directive != plindo::Directive::kNone) return "directive";
  if (info.flow != plindo::Flow::kNone) return "control";
  return "instruction";
}

}  // namespace

int main() {
  for (const plindo::WordInfo& info : plindo::InstructionSet()) {
    if (!info.reserved) continue;
    const std::string_view kind = KindOf(info);
    std::printf("%.*s %.*s\n", static_cast<int>(kind.size()), kind.data(),
                static_cast<int>(info.word.size()), info.word.data());
  }
  return std::fflush(stdout) == 0 ? 0 : 1;
}
