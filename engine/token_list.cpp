/*
 * Refill reuses the line buffer, growing it only for longer lines.
 */
#include "engine/token_list.h"

namespace plindo {

char* TokenList::Refill(std::size_t size) {
  tokens_.clear();
  if (text_.size() < size) text_.resize(size);
  return text_.data();
}

}  // namespace plindo
