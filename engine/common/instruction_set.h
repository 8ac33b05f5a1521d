#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

namespace plindo {

/// What an instruction does to the flow of control.
enum class Flow : uint8_t {
  kNone,          // runs on to the next line
  kCall,          // calls the routine its operand names
  kComputedCall,  // calls an address computed at run time
  kJump,          // jumps to its operand, always
  kBranch,        // jumps to its operand or runs on, by a condition
  kComputedJump,  // jumps to an address computed at run time
  kSkip,          // may skip the next instruction
  kReturn,        // returns from a call
  kReturnFromInterrupt,
  kReset,         // starts the program over
  kStackChange,   // moves the return stack by hand
  kEndsMainLoop,  // a macro, by naming convention, that closes the main loop
};

/// What a directive of the assembler does.
enum class Directive : uint8_t {
  kNone,     // not a directive
  kInclude,  // reads another file in its place
  kMacro,    // starts a macro definition
  kEndm,     // ends it
  kData,     // places data (its label names data, not code)
  kSymbol,   // gives a name a value
  kSection,  // starts a section of code or data
  kOther,
};

struct WordInfo {
  std::string_view word;  // lower case
  Flow flow = Flow::kNone;
  Directive directive = Directive::kNone;
  /// Read as a directive or instruction also when written from the first column.
  bool reserved = false;
  /// A label on its line names something other than code.
  bool labels_no_code = false;
  /// Can write the program counter (PCL) and so jump through a table.
  bool may_write_pcl = false;
  /// Program words it takes on a PIC18; on the other cores every instruction takes one.
  uint8_t pic18_words = 1;
};

/// The instruction set and the assembler's directives, one row a word.
std::span<const WordInfo> InstructionSet();

/// The row of a word given in lower case; nullptr for a word not in the table.
const WordInfo* FindWord(std::string_view lower_word);

/// Two letters that follow each other in a word, in lower case.
using LetterPair = std::pair<char, char>;

/// Letter pairs such that every line holding one of the words that `wanted` accepts holds one
/// of the pairs: for each such word the pair that the fewest words of the table hold, so
/// that lines of other instructions rarely hold one. Among equals the later pair of the word
/// is taken, since words share their beginnings more often than their ends.
template <typename Wanted>
std::vector<LetterPair> WatchedPairs(Wanted wanted);

/// The number of words of the table that hold the pair.
int WordsHolding(LetterPair pair);

template <typename Wanted>
std::vector<LetterPair> WatchedPairs(Wanted wanted) {
  std::vector<LetterPair> pairs;
  for (const WordInfo& info : InstructionSet()) {
    if (!wanted(info)) continue;
    LetterPair best{0, 0};
    int fewest = 0;
    for (std::size_t i = 0; i + 1 < info.word.size(); ++i) {
      const LetterPair pair{info.word[i], info.word[i + 1]};
      if (pair.first < 'a' || pair.first > 'z' || pair.second < 'a' || pair.second > 'z') {
        continue;
      }
      const int holding = WordsHolding(pair);
      if (best.first == 0 || holding <= fewest) {
        best = pair;
        fewest = holding;
      }
    }
    bool known = false;
    for (const LetterPair& pair : pairs) known = known || pair == best;
    if (best.first != 0 && !known) pairs.push_back(best);
  }
  return pairs;
}

}  // namespace plindo
