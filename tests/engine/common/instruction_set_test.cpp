#include "engine/common/instruction_set.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace plindo {
namespace {

TEST(InstructionSetTest, EveryWordStandsOnceInLowerCase) {
  std::set<std::string_view> seen;
  for (const WordInfo& info : InstructionSet()) {
    EXPECT_TRUE(seen.insert(info.word).second) << info.word;
    for (char c : info.word) EXPECT_FALSE(c >= 'A' && c <= 'Z') << info.word;
  }
}

TEST(InstructionSetTest, WordsAreFoundByTheirLowerCaseName) {
  struct Case {
    std::string_view word;
    Flow flow;
    Directive directive;
  };
  for (const Case& c :
       {Case{"rcall", Flow::kCall, Directive::kNone}, Case{"bra", Flow::kJump, Directive::kNone},
        Case{"bnz", Flow::kBranch, Directive::kNone}, Case{"btfsc", Flow::kSkip, Directive::kNone},
        Case{"dt", Flow::kReturn, Directive::kData},
        Case{"retfie", Flow::kReturnFromInterrupt, Directive::kNone},
        Case{"#include", Flow::kNone, Directive::kInclude},
        Case{"endm", Flow::kNone, Directive::kEndm}}) {
    const WordInfo* info = FindWord(c.word);
    ASSERT_NE(info, nullptr) << c.word;
    EXPECT_EQ(info->flow, c.flow) << c.word;
    EXPECT_EQ(info->directive, c.directive) << c.word;
  }
  EXPECT_EQ(FindWord("CALL"), nullptr);
  EXPECT_EQ(FindWord("mainline"), nullptr);
}

// A line filter that watched a pair some wanted word lacks would pass over that word's lines.
TEST(WatchedPairsTest, EveryWantedWordHoldsOneOfThePairs) {
  const auto wanted = [](const WordInfo& info) {
    return info.directive == Directive::kInclude || info.directive == Directive::kMacro ||
           info.directive == Directive::kEndm;
  };
  const std::vector<LetterPair> pairs = WatchedPairs(wanted);
  for (const WordInfo& info : InstructionSet()) {
    if (!wanted(info)) continue;
    bool held = false;
    for (const LetterPair& pair : pairs) {
      held = held || std::string(info.word).find({pair.first, pair.second}) != std::string::npos;
    }
    EXPECT_TRUE(held) << info.word;
  }
  // Each is the rarest pair of its word among the table's words.
  EXPECT_EQ(pairs, (std::vector<LetterPair>{{'l', 'u'}, {'c', 'r'}, {'d', 'm'}}));
}

}  // namespace
}  // namespace plindo
