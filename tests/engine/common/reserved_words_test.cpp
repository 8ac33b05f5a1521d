// Directives and mnemonics written from the first column are read as if indented.
#include "engine/common/reserved_words.h"

#include <gtest/gtest.h>

#include "engine/classic/source_lines.h"
#include "engine/run/process_file.h"
#include "tests/support/analysis_fixture.h"
#include "tests/support/analysis_text.h"
#include "tests/support/text_lines.h"

namespace plindo {
namespace {

TEST(ParseSourceLineTest, PutsAnEmptyLabelColumnBeforeReservedFirstWords) {
  struct Case {
    std::string line;
    std::vector<std::string> tokens;
  };
  for (const Case& c : std::vector<Case>{{"#include x.inc", {"", "#include", "x.inc"}},
                                         {"#IFDEF X", {"", "#IFDEF", "X"}},
                                         {"LIST p=18f452", {"", "LIST", "p=18f452"}},
                                         {"endm", {"", "endm"}},
                                         {"goto loop", {"", "goto", "loop"}},
                                         {"tblrd*+", {"", "tblrd*+"}},
                                         {"movss 1,2", {"", "movss", "1", "2"}},
                                         {"loop goto loop", {"loop", "goto", "loop"}},
                                         {"listing equ 1", {"listing", "equ", "1"}},
                                         {" list p=18f452", {"", "list", "p=18f452"}}}) {
    TokenList tokens;
    ParseSourceLine(c.line, tokens);
    EXPECT_EQ(tokens.Entries(), c.tokens) << c.line;
  }
}

struct SourceCase {
  const char* name;
  std::vector<std::pair<std::string, std::string>> files;  // main.asm first
  std::string hierarchy;                                   // the clipboard text
};

class FirstColumnWordsTest : public testing::TestWithParam<SourceCase> {};

TEST_P(FirstColumnWordsTest, GiveTheHierarchyOfTheIndentedSource) {
  AnalysisFixture fixture;
  fixture.settings.auto_update = false;
  for (const auto& [name, text] : GetParam().files) fixture.folder.Write(name, text);
  RunResult result = fixture.Run("main.asm");
  EXPECT_EQ(result.outcome, RunOutcome::kTextOut) << result.failure.reason;
  EXPECT_EQ(fixture.clipboard.text, WithTextLineEnds(GetParam().hierarchy));
}

INSTANTIATE_TEST_SUITE_P(
    Sources, FirstColumnWordsTest,
    testing::Values(
        SourceCase{"IncludeIsFollowed",
                   {{"main.asm", "#include lib.inc\nmainline call util\n bra mainline\n"},
                    {"lib.inc", "util call deep\n return\ndeep return\n"}},
                   "; mainline\n;   util\n;     deep\n"},
        SourceCase{"ConditionalsAndListAreNoLabels",
                   {{"main.asm",
                     "#ifdef X\nlist p=18f452\n#endif\nmainline call a\n bra $\n"
                     "a return\n"}},
                   "; mainline\n;   a\n"},
        SourceCase{"EndmClosesItsMacro",
                   {{"main.asm",
                     "m1 macro\n call a\nendm\nm2 macro\n call b\nENDM\n"
                     "mainline m1\n m2\n bra mainline\n"}},
                   "; mainline\n;   a\n;   b\n"},
        SourceCase{"GotoIsAJump",
                   {{"main.asm",
                     "mainline call a\nloop call b\ngoto loop\nsub1 call c\n"
                     " return\n"}},
                   "; mainline\n;   a\n;   b\n"},
        SourceCase{"AReservedWordArgumentIsPassedOn",
                   {{"main.asm", "m macro p\n call p\n endm\nmainline m list\n bra mainline\n"}},
                   "; mainline\n;   list\n"}),
    [](const testing::TestParamInfo<SourceCase>& info) { return info.param.name; });

}  // namespace
}  // namespace plindo
