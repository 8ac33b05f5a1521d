/*
 * Lists the pic-as words that the MPASM table lacks, each with the engine word it becomes: empty
 * to drop it, or the word itself when it is kept. The lookup scans the list in order and reports
 * only the rows that change their word.
 */
#include "engine/common/picas_words.h"

#include <array>

namespace plindo {
namespace {

constexpr std::array kWords{
    PicAsWord{"fcall", "call"},    PicAsWord{"ljmp", "goto"},   PicAsWord{"extrn", "extern"},
    PicAsWord{"ds", "res"},        PicAsWord{"ddw", "dw"},      PicAsWord{"elsif", "elif"},
    PicAsWord{"dabs", ""},         PicAsWord{"dlabs", ""},      PicAsWord{"signat", ""},
    PicAsWord{"fnsize", ""},       PicAsWord{"fnaddr", ""},     PicAsWord{"fnarg", ""},
    PicAsWord{"fnbreak", ""},      PicAsWord{"fnconf", ""},     PicAsWord{"fnindir", ""},
    PicAsWord{"asmopt", ""},       PicAsWord{"opt", ""},        PicAsWord{"title", ""},
    PicAsWord{"subtitle", ""},     PicAsWord{"align", ""},      PicAsWord{"pagelen", ""},
    PicAsWord{"pagewidth", ""},    PicAsWord{"psect", "psect"}, PicAsWord{"rept", "rept"},
    PicAsWord{"irp", "irp"},       PicAsWord{"irpc", "irpc"},   PicAsWord{"fncall", "fncall"},
    PicAsWord{"fnroot", "fnroot"},
};

}  // namespace

std::span<const PicAsWord> PicAsWords() { return kWords; }

const PicAsWord* PicAsRenameOf(std::string_view lower_word) {
  for (const PicAsWord& row : kWords) {
    // A row that maps a word to itself, such as psect, gives nullptr, so the caller reads the word
    // unchanged.
    if (row.word == lower_word) return row.engine_word == row.word ? nullptr : &row;
  }
  return nullptr;
}

}  // namespace plindo
