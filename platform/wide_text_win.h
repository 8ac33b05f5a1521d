#pragma once

#include <string>
#include <string_view>

namespace plindo {

/// Windows takes and gives text as UTF-16; the program keeps it as UTF-8. A byte that is not
/// part of valid UTF-8 becomes U+FFFD, so a name that cannot be right is never found rather
/// than ending the run.
std::wstring WideFromUtf8(std::string_view text);
std::string Utf8FromWide(std::wstring_view text);

}  // namespace plindo
