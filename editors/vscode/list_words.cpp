// Prints the words of the engine's instruction-set table, one a line as "KIND WORD", for the
// extension's build to make the grammar's word lists from. A directive's kind is what it does
// ("include", "macro", "endm", "data", "symbol", "section", "other"); an instruction's is
// "control" when it changes the flow of control, else "instruction". Words the assembler does
// not reserve are left out: they are naming conventions, not keywords. The assembler's
// pseudo-instructions and the words of the pic-as dialect follow as "pseudo-KIND": a statement's
// word, but a name in the first column is still a label (an MPASM program may name a label
// "opt" or "align"). A pic-as word has the kind of the word the engine reads it as.
#include <cstdio>
#include <string_view>

#include "engine/common/instruction_set.h"
#include "engine/common/picas_words.h"
#include "engine/flow/flow_pseudo_instructions.h"

namespace {

std::string_view KindOf(const plindo::WordInfo& info) {
  switch (info.directive) {
    case plindo::Directive::kNone:
      return info.flow == plindo::Flow::kNone ? "instruction" : "control";
    case plindo::Directive::kInclude:
      return "include";
    case plindo::Directive::kMacro:
      return "macro";
    case plindo::Directive::kEndm:
      return "endm";
    case plindo::Directive::kData:
      return "data";
    case plindo::Directive::kSymbol:
      return "symbol";
    case plindo::Directive::kSection:
      return "section";
    case plindo::Directive::kOther:
      break;
  }
  return "other";
}

void Print(std::string_view prefix, std::string_view kind, std::string_view word) {
  std::printf("%.*s%.*s %.*s\n", static_cast<int>(prefix.size()), prefix.data(),
              static_cast<int>(kind.size()), kind.data(), static_cast<int>(word.size()),
              word.data());
}

}  // namespace

int main() {
  for (const plindo::WordInfo& info : plindo::InstructionSet()) {
    if (info.reserved) Print("", KindOf(info), info.word);
  }
  for (const plindo::WordInfo& info : plindo::PseudoInstructionWords()) {
    Print("pseudo-", KindOf(info), info.word);
  }
  for (const plindo::PicAsWord& picas : plindo::PicAsWords()) {
    const plindo::WordInfo* read_as = plindo::FindWord(picas.engine_word);
    Print("pseudo-", read_as != nullptr ? KindOf(*read_as) : "other", picas.word);
  }
  return std::fflush(stdout) == 0 ? 0 : 1;
}
