// The placing of code: statements with the addresses the assembler gives them, plain
// instructions joined into runs.

#include "engine/common/instruction_set.h"
#include "engine/common/processor_memory.h"
#include "engine/common/text.h"
#include "engine/flow/flow_program_reader.h"

namespace plindo {
namespace {

/// Whether the operands name PCL or a stack register (TOSU, TOSH, TOSL, STKPTR), in any
/// case: one look at each letter, since nearly every instruction line is asked.
bool NamesFlowRegister(std::string_view operands) {
  for (std::size_t i = 0; i < operands.size(); ++i) {
    const char c = LowerAscii(operands[i]);
    if (c != 'p' && c != 't' && c != 's') continue;
    const std::string_view rest = operands.substr(i);
    if (EqualsIgnoringCase(rest.substr(0, 3), "pcl") ||
        EqualsIgnoringCase(rest.substr(0, 3), "tos") ||
        EqualsIgnoringCase(rest.substr(0, 6), "stkptr")) {
      return true;
    }
  }
  return false;
}

/// An instruction that only runs on to the next; one that may write the program counter, its
/// page or the return stack is never plain, nor an unknown word, which the graph tells of.
bool IsPlain(const WordInfo* word, std::string_view operands) {
  if (word == nullptr || (word->flow != Flow::kNone && word->flow != Flow::kEndsMainLoop)) {
    return false;
  }
  // movlp chooses the page of the calls and gotos after it, which the flow looks back at.
  if (word->word == "movlp") return false;
  return !NamesFlowRegister(operands);
}

}  // namespace

/// Code that the linker places: its places are known relative to each other only.
void ProgramReader::PlaceApart() {
  address_ = kRelocatableBase + kRelocatableStep * ++relocatable_sections_;
  real_address_ = false;
}

void ProgramReader::StartSection(std::string_view operands, bool org, int32_t file,
                                 int32_t number) {
  in_code_ = true;
  const std::string expression(Trim(operands));
  std::optional<int64_t> address;
  if (!expression.empty()) {
    // "$" is the place the code before reached, as in "org ($ + 0xFF) & 0xFF00".
    address = AddressOf(expression, org ? "org address" : "code address", file, number,
                        real_address_ ? std::optional(address_) : std::nullopt);
  }
  if (address) {
    address_ = *address;
    real_address_ = true;
  } else {
    PlaceApart();
    if (org) {
      WarnOfLine("address", file, number, "org address " + expression + " is not known");
    }
  }
  EmitPlaced(FlowStatement::Kind::kSection, file, number);
}

int32_t ProgramReader::Emit(FlowStatement::Kind kind, int32_t file, int32_t number) {
  FlowStatement statement;
  statement.kind = kind;
  statement.file = file < 0 ? 0 : file;
  statement.line = number;
  statement.invocation = invocation_;
  program_.statements.push_back(statement);
  return Here() - 1;
}

/// A statement placed where the code being read is placed now.
FlowStatement& ProgramReader::EmitPlaced(FlowStatement::Kind kind, int32_t file, int32_t number) {
  FlowStatement& statement = program_.statements[Emit(kind, file, number)];
  statement.address = address_;
  statement.real_address = real_address_;
  return statement;
}

void ProgramReader::KeepText(FlowStatement& statement, std::string_view name,
                             std::string_view operands) {
  statement.text = program_.text.Keep(name, operands).data();
  statement.name_size = static_cast<uint32_t>(name.size());
  statement.operands_size = static_cast<uint32_t>(operands.size());
}

/// An instruction or data statement, with its mnemonic and operands.
FlowStatement& ProgramReader::EmitCode(FlowStatement::Kind kind, const SourceLine& split,
                                       const WordInfo* word, int32_t file, int32_t number) {
  FlowStatement& statement = EmitPlaced(kind, file, number);
  statement.word = word;
  KeepText(statement, split.mnemonic, split.operands);
  return statement;
}

void ProgramReader::AddLabel(std::string_view label, int32_t file, int32_t number) {
  KeepText(EmitPlaced(FlowStatement::Kind::kLabel, file, number), label, {});
  if (real_address_) label_addresses_.emplace(label, address_);
}

void ProgramReader::AddInstruction(const SourceLine& split, const WordInfo* word, int size,
                                   int32_t file, int32_t number) {
  const bool plain = IsPlain(word, split.operands);
  const bool after_skip = last_was_skip_;
  last_was_skip_ = word != nullptr && word->flow == Flow::kSkip;
  // The instruction a skip may pass over stands alone, so that the skip lands after it.
  if (plain && !after_skip && extendable_ == Here() - 1) {
    address_ += size;
    return;
  }
  FlowStatement& statement = EmitCode(FlowStatement::Kind::kInstruction, split, word, file, number);
  extendable_ = plain && !after_skip ? Here() - 1 : -1;
  statement.plain = plain;
  address_ += size;
}

/// banksel, pagesel, bankisel and pageselw place code whose size the processor's banks and
/// pages decide; the places after them move on by it. Nothing the flow follows is in it.
void ProgramReader::PlaceSelection(std::string_view m) {
  if (!in_code_ || (m != "banksel" && m != "pagesel" && m != "bankisel" && m != "pageselw")) {
    return;
  }
  if (const std::optional<int> words = SelectionWords(program_.processor, m)) {
    address_ += *words * program_.processor.AddressesPerWord();
  }
}

void ProgramReader::AddData(const SourceLine& split, const WordInfo* word, int32_t file,
                            int32_t number) {
  if (!in_code_) return;
  if (!split.label.empty()) program_.data_labels.emplace(split.label);
  EmitCode(FlowStatement::Kind::kData, split, word, file, number);
  // Only the size of a table of returns matters for the places after it.
  const int64_t entries = static_cast<int64_t>(SplitOperands(split.operands).size());
  address_ += entries * InstructionSize("retlw", program_.processor);
}

int InstructionSize(std::string_view lower_mnemonic, const Processor& processor) {
  const WordInfo* word = FindWord(lower_mnemonic);
  const int words = processor.byte_addresses && word != nullptr ? word->pic18_words : 1;
  return words * processor.AddressesPerWord();
}

}  // namespace plindo
