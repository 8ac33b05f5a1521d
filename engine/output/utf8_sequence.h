#pragma once

#include <cstddef>
#include <string_view>

namespace plindo {

/// The length of the well-formed UTF-8 sequence that starts `text` at `at` (1 to 4), or 0
/// where the byte there starts none: a stray continuation byte, an overlong form, a
/// surrogate, a code point past U+10FFFF or a sequence cut short.
std::size_t Utf8SequenceLength(std::string_view text, std::size_t at);

}  // namespace plindo
