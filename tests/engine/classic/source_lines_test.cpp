/*
 * Checks MayHaveMnemonic, a quick look at a raw line with a word predicate, against the full split
 * done by ParseSourceLine. It also checks that the quick look rejects lines whose leading words
 * cannot be the one the predicate asks for.
 */
#include "engine/classic/source_lines.h"

#include <gtest/gtest.h>

namespace plindo {
namespace {

// Passes skip lines by a quick look, which must never miss token 1 of the full split.
TEST(MayHaveMnemonicTest, NeverMissesTokenOne) {
  for (const std::string line : {"",
                                 " ",
                                 "\t",
                                 "; comment",
                                 "label",
                                 "label:",
                                 "label: movlw 1",
                                 "  movlw 1 ; x",
                                 "\tmacro",
                                 "name macro a, b",
                                 ",x y",
                                 ":x",
                                 "a;b c",
                                 "a ;b",
                                 " a;b",
                                 "#include x.inc",
                                 "LIST p=18f452",
                                 "endm",
                                 "goto loop",
                                 "loop goto loop",
                                 "x,,y",
                                 "lbl\t\t;c",
                                 "lbl ,; c",
                                 "  ,  call  x",
                                 "tblrd*+ ; read",
                                 "verylonglabelthatisnotreservedatall call x"}) {
    TokenList tokens;
    ParseSourceLine(line, tokens);
    // Static so that the capture-free lambda below can read it.
    static std::string_view token;
    token = tokens.Entry(1);
    // An empty token 1 leaves nothing to miss. Otherwise the quick look must accept the line when
    // asked for exactly that word.
    EXPECT_TRUE(token.empty() ||
                MayHaveMnemonic(line, [](std::string_view word) { return word == token; }))
        << '"' << line << '"';
  }
}

TEST(MayHaveMnemonicTest, SkipsLinesWhoseLeadingWordsDoNotMatch) {
  auto is_macro = [](std::string_view word) { return word == "macro"; };
  // A line that opens with a tab has its mnemonic first, so macro after movlw is not looked at.
  // name macro a, which starts in column 0, has macro in second place and is accepted.
  EXPECT_FALSE(MayHaveMnemonic("\tmovlw macro", is_macro));
  EXPECT_FALSE(MayHaveMnemonic("; macro", is_macro));
  EXPECT_TRUE(MayHaveMnemonic("name macro a", is_macro));
  EXPECT_TRUE(MayHaveMnemonic("\tmacro", is_macro));
}

}  // namespace
}  // namespace plindo
