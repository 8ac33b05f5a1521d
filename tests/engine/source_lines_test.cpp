/*
 * Checks that PeekMnemonic gives, for each listed line, the same text as token 1 of
 * ParseSourceLine.
 */
#include "engine/source_lines.h"

#include <gtest/gtest.h>

namespace plindo {
namespace {

// Passes skip lines by their mnemonic alone, so the shortcut must agree with the full split.
TEST(PeekMnemonicTest, AgreesWithTokenOneOfTheFullSplit) {
  // The lines mix blanks, comments, labels with and without colons, stray commas and colons,
  // comments touching words, tabs, a mnemonic ending in *+ and a very long label.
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
    // The line is printed in quotes so that a failing blank or tab line can be seen.
    EXPECT_EQ(PeekMnemonic(line), tokens.Entry(1)) << '"' << line << '"';
  }
}

}  // namespace
}  // namespace plindo
