#include "engine/common/tokenizer.h"

#include <gtest/gtest.h>

namespace plindo {
namespace {

std::vector<std::string> Tokens(const std::string& line) {
  TokenList list;
  ParseLine(line, list);
  return list.Entries();
}

struct TokenCase {
  const char* name;
  std::string line;
  std::vector<std::string> tokens;
};

class ParseLineTest : public testing::TestWithParam<TokenCase> {};

TEST_P(ParseLineTest, SplitsIntoTokens) { EXPECT_EQ(Tokens(GetParam().line), GetParam().tokens); }

INSTANTIATE_TEST_SUITE_P(
    Lines, ParseLineTest,
    testing::Values(
        TokenCase{"Empty", "", {}}, TokenCase{"BlanksAndTabs", " \t  \t", {}},
        TokenCase{"CommentOnly", "; note", {}}, TokenCase{"IndentedComment", "\t ; note", {}},
        TokenCase{"IndentedInstruction", "\tmovlw\t0x20 ; load", {"", "movlw", "0x20"}},
        TokenCase{"LabelColonGoto", "start: goto main", {"start", "goto", "main"}},
        TokenCase{"LabelAlone", "start", {"start"}}, TokenCase{"LabelColon", "start:", {"start"}},
        TokenCase{"MacroDefinition", "name macro a, b", {"name", "macro", "a", "b"}},
        TokenCase{"LeadingComma", ",x y", {"", "x", "y"}},
        TokenCase{"LeadingColon", ":x", {"", "x"}},
        TokenCase{"FirstColumnInclude", "#include p18f452.inc", {"#include", "p18f452.inc"}},
        TokenCase{"IndentedInclude", " #include <p18f452.inc>", {"", "#include", "<p18f452.inc>"}},
        TokenCase{"QuotedSemicolon", " dt \"a;b\"", {"", "dt", "\"a"}},
        TokenCase{"QuotedBlanks", " dt \"a b\"", {"", "dt", "\"a", "b\""}},
        TokenCase{"UpperCaseKept", " CALL Wait", {"", "CALL", "Wait"}},
        TokenCase{"StrayLineFeedIsOrdinary", "a\nb c", {"a\nb", "c"}},
        TokenCase{"TrailingBlanksBeforeComment", "x   y   ;c", {"x", "y"}}),
    [](const testing::TestParamInfo<TokenCase>& info) { return info.param.name; });

TEST(CleanLineTest, KeepsOneLeadingBlank) {
  const std::string line = "\t, :x\t\ty ";
  std::string clean(line.size(), '?');
  clean.resize(CleanLine(line, clean.data()));
  EXPECT_EQ(clean, " x y");
}

// CleanLine's normal form defines the tokens: they are its blank-separated words.
TEST(ParseLineTest, TokensAreTheWordsOfTheCleanLine) {
  for (const std::string line :
       {"", " ", "\t;x", "a", " a", "a ", "a,,b", "::a::b::", "\t a\tb ; c", ",;", "a;b c",
        "lbl: movwf x, ACCESS ; store", "  \t, :x\t\ty "}) {
    std::string clean(line.size(), '?');
    clean.resize(CleanLine(line, clean.data()));
    std::vector<std::string> words;
    std::size_t start = 0;
    while (!clean.empty()) {
      std::size_t blank = clean.find(' ', start);
      words.push_back(clean.substr(start, blank - start));
      if (blank == std::string::npos) break;
      start = blank + 1;
    }
    EXPECT_EQ(Tokens(line), words) << '"' << line << '"';
  }
}

TEST(ParseLineTest, TokenizesAOneMegabyteLine) {
  std::string operand(1 << 20, 'a');
  std::vector<std::string> tokens = Tokens(" call " + operand + " ,x");
  ASSERT_EQ(tokens.size(), 4u);
  EXPECT_EQ(tokens[2].size(), operand.size());
  EXPECT_EQ(tokens[3], "x");
}

}  // namespace
}  // namespace plindo
