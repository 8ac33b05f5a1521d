#include "engine/reserved_words.h"

#include <string>
#include <unordered_set>

#include "engine/name_index.h"
#include "engine/text.h"

namespace plindo {
namespace {

// The assembler accepts these from the first column (with a warning at most), so sources
// written that way are common.
constexpr std::string_view kReservedWords[] = {
    // Directives.
    "access_ovr", "bankisel", "banksel", "cblock", "code", "code_pack", "config", "constant", "da",
    "data", "db", "de", "dt", "dw", "else", "end", "endc", "endif", "endm", "endw", "equ", "error",
    "errorlevel", "exitm", "expand", "extern", "fill", "global", "idata", "idata_acs", "if",
    "ifdef", "ifndef", "include", "list", "local", "macro", "messg", "noexpand", "nolist", "org",
    "page", "pagesel", "pageselw", "processor", "radix", "res", "set", "space", "subtitle", "title",
    "udata", "udata_acs", "udata_ovr", "udata_shr", "variable", "while", "__badram", "__badrom",
    "__config", "__idlocs", "__maxram", "__maxrom",
    // PIC18 and mid-range instruction mnemonics.
    "addwf", "addwfc", "andwf", "clrf", "comf", "cpfseq", "cpfsgt", "cpfslt", "decf", "decfsz",
    "dcfsnz", "incf", "incfsz", "infsnz", "iorwf", "movf", "movff", "movwf", "mulwf", "negf",
    "rlcf", "rlncf", "rrcf", "rrncf", "setf", "subfwb", "subwf", "subwfb", "swapf", "tstfsz",
    "xorwf", "bcf", "bsf", "btfsc", "btfss", "btg", "bc", "bn", "bnc", "bnn", "bnov", "bnz", "bov",
    "bra", "bz", "call", "clrwdt", "daw", "goto", "nop", "pop", "push", "rcall", "reset", "retfie",
    "retlw", "return", "sleep", "addlw", "andlw", "iorlw", "lfsr", "movlb", "movlw", "mullw",
    "sublw", "xorlw", "tblrd*", "tblrd*+", "tblrd*-", "tblrd+*", "tblwt*", "tblwt*+", "tblwt*-",
    "tblwt+*", "addfsr", "addulnk", "callw", "movsf", "movss", "pushl", "subfsr", "subulnk", "clrw",
    "rlf", "rrf", "option", "tris", "movlp", "brw", "lslf", "lsrf", "asrf", "moviw", "movwi"};

}  // namespace

std::span<const std::string_view> ReservedWords() { return kReservedWords; }

bool IsReservedWord(std::string_view lower_word) {
  static const std::unordered_set<std::string_view, StringHash> words(std::begin(kReservedWords),
                                                                      std::end(kReservedWords));
  return words.count(lower_word) != 0;
}

bool ReadsAsIndented(std::string_view first_word) {
  return !first_word.empty() &&
         (first_word.front() == '#' || IsReservedWord(LowerWord(first_word).View()));
}

void IndentReservedFirstWord(TokenList& lstLine) {
  if (ReadsAsIndented(lstLine.Entry(0))) lstLine.InsertEmptyFirst();
}

}  // namespace plindo
