#include "engine/classic/call_entries.h"

#include <limits>

namespace plindo {

std::string ParameterReference(int32_t number) {
  std::string reference = std::to_string(number);
  reference.insert(reference.begin(), '%');
  return reference;
}

std::string_view ParameterValue(std::string_view reference, const TokenList& tokens,
                                int32_t first_argument) {
  // The digits after "%"; a number too large for any line reads past its end.
  int64_t number = 0;
  for (char c : reference.substr(1)) {
    if (c < '0' || c > '9') break;
    number = std::min<int64_t>(number * 10 + (c - '0'), std::numeric_limits<int32_t>::max());
  }
  int64_t position = number + first_argument;
  if (position > std::numeric_limits<int32_t>::max()) position = -1;
  return tokens.Entry(static_cast<int32_t>(position));
}

}  // namespace plindo
