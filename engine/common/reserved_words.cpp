/*
 * Tells which first words can never be labels, using the reserved flag of the instruction-set
 * table or a leading "#", and shifts such a line's tokens behind an empty label column.
 */
#include "engine/common/reserved_words.h"

#include "engine/common/instruction_set.h"
#include "engine/common/text.h"

namespace plindo {

bool IsReservedWord(std::string_view lower_word) {
  const WordInfo* info = FindWord(lower_word);
  return info != nullptr && info->reserved;
}

bool ReadsAsIndented(std::string_view first_word) {
  return !first_word.empty() &&
         (first_word.front() == '#' || IsReservedWord(LowerWord(first_word).View()));
}

void IndentReservedFirstWord(TokenList& tokens) {
  if (ReadsAsIndented(tokens.Entry(0))) tokens.InsertEmptyFirst();
}

}  // namespace plindo
