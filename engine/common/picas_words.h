#pragma once

#include <span>
#include <string_view>

namespace plindo {

/// A word of the pic-as dialect that the MPASM instruction-set table lacks.
struct PicAsWord {
  std::string_view word;  // lower case
  /// The table's word the reader turns it into; "" for a directive that changes nothing the
  /// analyses look at; the word itself where the pic-as reader or the flow analysis reads it.
  std::string_view engine_word;
};

/// Every such word.
std::span<const PicAsWord> PicAsWords();

/// The word's row where the reader writes it as another word (or drops it); nullptr otherwise,
/// also for a word read as it is.
const PicAsWord* PicAsRenameOf(std::string_view lower_word);

}  // namespace plindo
