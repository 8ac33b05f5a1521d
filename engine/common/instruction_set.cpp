#include "engine/common/instruction_set.h"

#include <array>
#include <cstdint>
#include <string>

namespace plindo {
namespace {

constexpr bool kReserved = true;

constexpr WordInfo Instruction(std::string_view word, Flow flow = Flow::kNone) {
  return {word, flow, Directive::kNone, kReserved, false, false};
}

constexpr WordInfo WritesPcl(std::string_view word) {
  return {word, Flow::kNone, Directive::kNone, kReserved, false, true};
}

constexpr WordInfo DirectiveWord(std::string_view word, Directive directive,
                                 bool labels_no_code = false, Flow flow = Flow::kNone) {
  return {word, flow, directive, kReserved, labels_no_code, false};
}

constexpr WordInfo TwoWords(WordInfo info) {
  info.pic18_words = 2;
  return info;
}

constexpr bool kLabelsNoCode = true;

// The assembler accepts directives and mnemonics from the first column (with a warning at
// most), so sources written that way are common: every word here is reserved there.
constexpr WordInfo kWords[] = {
    // Directives.
    DirectiveWord("#include", Directive::kInclude),
    DirectiveWord("include", Directive::kInclude),
    DirectiveWord("macro", Directive::kMacro, kLabelsNoCode),
    DirectiveWord("endm", Directive::kEndm),
    DirectiveWord("db", Directive::kData, kLabelsNoCode),
    DirectiveWord("dw", Directive::kData, kLabelsNoCode),
    DirectiveWord("de", Directive::kData, kLabelsNoCode),
    DirectiveWord("da", Directive::kData, kLabelsNoCode),
    DirectiveWord("data", Directive::kData, kLabelsNoCode),
    DirectiveWord("res", Directive::kData, kLabelsNoCode),
    // A table of "retlw" instructions.
    DirectiveWord("dt", Directive::kData, kLabelsNoCode, Flow::kReturn),
    DirectiveWord("fill", Directive::kData),
    DirectiveWord("equ", Directive::kSymbol, kLabelsNoCode),
    DirectiveWord("set", Directive::kSymbol, kLabelsNoCode),
    DirectiveWord("constant", Directive::kSymbol),
    DirectiveWord("variable", Directive::kSymbol),
    DirectiveWord("code", Directive::kSection, kLabelsNoCode),
    DirectiveWord("udata", Directive::kSection, kLabelsNoCode),
    DirectiveWord("udata_acs", Directive::kSection, kLabelsNoCode),
    DirectiveWord("udata_ovr", Directive::kSection, kLabelsNoCode),
    DirectiveWord("udata_shr", Directive::kSection, kLabelsNoCode),
    DirectiveWord("idata", Directive::kSection, kLabelsNoCode),
    DirectiveWord("code_pack", Directive::kSection, kLabelsNoCode),
    DirectiveWord("idata_acs", Directive::kSection, kLabelsNoCode),
    DirectiveWord("access_ovr", Directive::kSection, kLabelsNoCode),
    DirectiveWord("org", Directive::kSection),
    DirectiveWord("bankisel", Directive::kOther),
    DirectiveWord("banksel", Directive::kOther),
    DirectiveWord("cblock", Directive::kOther),
    DirectiveWord("config", Directive::kOther),
    DirectiveWord("else", Directive::kOther),
    DirectiveWord("end", Directive::kOther),
    DirectiveWord("endc", Directive::kOther),
    DirectiveWord("endif", Directive::kOther),
    DirectiveWord("endw", Directive::kOther),
    DirectiveWord("error", Directive::kOther),
    DirectiveWord("errorlevel", Directive::kOther),
    DirectiveWord("exitm", Directive::kOther),
    DirectiveWord("expand", Directive::kOther),
    DirectiveWord("extern", Directive::kOther),
    DirectiveWord("global", Directive::kOther),
    DirectiveWord("if", Directive::kOther),
    DirectiveWord("ifdef", Directive::kOther),
    DirectiveWord("ifndef", Directive::kOther),
    DirectiveWord("list", Directive::kOther),
    DirectiveWord("local", Directive::kOther),
    DirectiveWord("messg", Directive::kOther),
    DirectiveWord("noexpand", Directive::kOther),
    DirectiveWord("nolist", Directive::kOther),
    DirectiveWord("page", Directive::kOther),
    DirectiveWord("pagesel", Directive::kOther),
    DirectiveWord("pageselw", Directive::kOther),
    DirectiveWord("processor", Directive::kOther),
    DirectiveWord("radix", Directive::kOther),
    DirectiveWord("space", Directive::kOther),
    DirectiveWord("subtitle", Directive::kOther),
    DirectiveWord("title", Directive::kOther),
    DirectiveWord("while", Directive::kOther),
    DirectiveWord("__badram", Directive::kOther),
    DirectiveWord("__badrom", Directive::kOther),
    DirectiveWord("__config", Directive::kOther),
    DirectiveWord("__idlocs", Directive::kOther),
    DirectiveWord("__maxram", Directive::kOther),
    DirectiveWord("__maxrom", Directive::kOther),
    // PIC18 instructions.
    TwoWords(Instruction("call", Flow::kCall)),
    Instruction("rcall", Flow::kCall),
    TwoWords(Instruction("goto", Flow::kJump)),
    Instruction("bra", Flow::kJump),
    Instruction("bc", Flow::kBranch),
    Instruction("bnc", Flow::kBranch),
    Instruction("bz", Flow::kBranch),
    Instruction("bnz", Flow::kBranch),
    Instruction("bn", Flow::kBranch),
    Instruction("bnn", Flow::kBranch),
    Instruction("bov", Flow::kBranch),
    Instruction("bnov", Flow::kBranch),
    Instruction("cpfseq", Flow::kSkip),
    Instruction("cpfsgt", Flow::kSkip),
    Instruction("cpfslt", Flow::kSkip),
    Instruction("tstfsz", Flow::kSkip),
    Instruction("decfsz", Flow::kSkip),
    Instruction("dcfsnz", Flow::kSkip),
    Instruction("incfsz", Flow::kSkip),
    Instruction("infsnz", Flow::kSkip),
    Instruction("btfss", Flow::kSkip),
    Instruction("btfsc", Flow::kSkip),
    Instruction("return", Flow::kReturn),
    Instruction("retlw", Flow::kReturn),
    Instruction("retfie", Flow::kReturnFromInterrupt),
    Instruction("reset", Flow::kReset),
    Instruction("push", Flow::kStackChange),
    Instruction("pop", Flow::kStackChange),
    Instruction("callw", Flow::kComputedCall),
    WritesPcl("addwf"),
    WritesPcl("movwf"),
    TwoWords(WritesPcl("movff")),
    Instruction("addwfc"),
    Instruction("andwf"),
    Instruction("clrf"),
    Instruction("comf"),
    Instruction("decf"),
    Instruction("incf"),
    Instruction("iorwf"),
    Instruction("movf"),
    Instruction("mulwf"),
    Instruction("negf"),
    Instruction("rlcf"),
    Instruction("rlncf"),
    Instruction("rrcf"),
    Instruction("rrncf"),
    Instruction("setf"),
    Instruction("subfwb"),
    Instruction("subwf"),
    Instruction("subwfb"),
    Instruction("swapf"),
    Instruction("xorwf"),
    Instruction("bcf"),
    Instruction("bsf"),
    Instruction("btg"),
    Instruction("clrwdt"),
    Instruction("daw"),
    Instruction("nop"),
    Instruction("sleep"),
    Instruction("addlw"),
    Instruction("andlw"),
    Instruction("iorlw"),
    TwoWords(Instruction("lfsr")),
    Instruction("movlb"),
    Instruction("movlw"),
    Instruction("mullw"),
    Instruction("sublw"),
    Instruction("xorlw"),
    Instruction("tblrd*"),
    Instruction("tblrd*+"),
    Instruction("tblrd*-"),
    Instruction("tblrd+*"),
    Instruction("tblwt*"),
    Instruction("tblwt*+"),
    Instruction("tblwt*-"),
    Instruction("tblwt+*"),
    // PIC18 extended instructions.
    Instruction("addfsr"),
    Instruction("addulnk"),
    TwoWords(Instruction("movsf")),
    TwoWords(Instruction("movss")),
    Instruction("pushl"),
    Instruction("subfsr"),
    Instruction("subulnk"),
    // Mid-range and enhanced mid-range (PIC16) instructions.
    Instruction("brw", Flow::kComputedJump),
    Instruction("clrw"),
    Instruction("rlf"),
    Instruction("rrf"),
    Instruction("option"),
    Instruction("tris"),
    Instruction("movlp"),
    Instruction("lslf"),
    Instruction("lsrf"),
    Instruction("asrf"),
    Instruction("moviw"),
    Instruction("movwi"),
    // Not the assembler's: the name that, by convention, a macro closing the main loop has.
    {"endloop_", Flow::kEndsMainLoop, Directive::kNone, false, false, false},
};

bool Holds(std::string_view word, LetterPair pair) {
  for (std::size_t i = 0; i + 1 < word.size(); ++i) {
    if (word[i] == pair.first && word[i + 1] == pair.second) return true;
  }
  return false;
}

/// The table's words in open addressing by a hash of their letters: a word is looked up for
/// nearly every line read, and short words hash faster this way than through std::hash.
class WordIndex {
 public:
  WordIndex() {
    slots_.fill(nullptr);
    for (const WordInfo& info : kWords) {
      std::size_t slot = Hash(info.word) & kMask;
      while (slots_[slot] != nullptr) slot = (slot + 1) & kMask;
      slots_[slot] = &info;
    }
  }

  const WordInfo* Find(std::string_view word) const {
    for (std::size_t slot = Hash(word) & kMask; slots_[slot] != nullptr;
         slot = (slot + 1) & kMask) {
      if (slots_[slot]->word == word) return slots_[slot];
    }
    return nullptr;
  }

 private:
  static constexpr std::size_t kSlots = 1024;  // a few times the words, for short probes
  static constexpr std::size_t kMask = kSlots - 1;

  // FNV-1a.
  static std::size_t Hash(std::string_view word) {
    uint64_t hash = 14695981039346656037u;
    for (char c : word) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211u;
    return static_cast<std::size_t>(hash ^ (hash >> 32));
  }

  std::array<const WordInfo*, kSlots> slots_;
};

}  // namespace

std::span<const WordInfo> InstructionSet() { return kWords; }

const WordInfo* FindWord(std::string_view lower_word) {
  static const WordIndex index;
  return index.Find(lower_word);
}

int WordsHolding(LetterPair pair) {
  int count = 0;
  for (const WordInfo& info : kWords) count += Holds(info.word, pair) ? 1 : 0;
  return count;
}

}  // namespace plindo
