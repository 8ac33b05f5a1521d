// A label before a directive names the code that follows the line, in both analyses.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/common/instruction_set.h"
#include "tests/support/analysis_fixture.h"
#include "tests/support/text_lines.h"

namespace plindo {
namespace {

/// Every directive that takes a label before it without naming something else by it, with
/// operands it accepts.
struct DirectiveLine {
  const char* directive;
  const char* operands;
};

constexpr DirectiveLine kDirectiveLines[] = {
    {"bankisel", "0x20"},
    {"banksel", "0x20"},
    {"pagesel", "leaf"},
    {"pageselw", "leaf"},
    {"errorlevel", "-302"},
    {"messg", "\"reading init\""},
    {"list", "n=0"},
    {"nolist", ""},
    {"page", ""},
    {"space", "1"},
    {"title", "\"t\""},
    {"subtitle", "\"s\""},
    {"expand", ""},
    {"noexpand", ""},
    {"radix", "hex"},
    {"processor", "16f877a"},
    {"config", "FOSC = HS"},
    {"__config", "0x3f39"},
    {"__badram", "0x70"},
    {"__badrom", "0x1000"},
    {"__idlocs", "0x1234"},
    {"__maxram", "0x1ff"},
    {"__maxrom", "0x1fff"},
    {"constant", "c = 1"},
    {"variable", "v = 1"},
    {"extern", "elsewhere"},
    {"global", "leaf"},
    {"include", "\"empty.inc\""},
    {"#include", "\"empty.inc\""},
};

/// Directives that give a line its structure: the assembler reads no label before them.
const std::set<std::string_view> kStructure = {"if",    "ifdef", "ifndef", "else",  "endif",
                                               "while", "endw",  "exitm",  "local", "endm",
                                               "end",   "error", "cblock", "endc"};

std::string Source(const DirectiveLine& line) {
  return " list p=16f877a\n org 0\nmainline call init\n goto mainline\ninit " +
         std::string(line.directive) + " " + line.operands +
         "\n call leaf\n return\nleaf return\n end\n";
}

class DirectiveLabelTest : public testing::TestWithParam<DirectiveLine> {};

TEST_P(DirectiveLabelTest, TheLabelNamesTheCodeAfterIt) {
  for (const bool flow : {false, true}) {
    SCOPED_TRACE(flow ? "flow" : "classic");
    AnalysisFixture fixture;
    fixture.settings.flow_analysis = flow;
    fixture.settings.auto_update = false;
    fixture.folder.Write("main.asm", Source(GetParam()));
    fixture.folder.Write("empty.inc", "");
    ASSERT_EQ(fixture.Run("main.asm").outcome, RunOutcome::kTextOut);
    const std::string tree = WithTextLineEnds("; mainline\n;   init\n;     leaf\n");
    EXPECT_EQ(fixture.clipboard.text.substr(0, tree.size()), tree) << fixture.clipboard.text;
    if (flow) {
      EXPECT_NE(fixture.clipboard.text.find("worst case 2 of 8"), std::string::npos)
          << fixture.clipboard.text;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(EveryDirective, DirectiveLabelTest, testing::ValuesIn(kDirectiveLines),
                         [](const testing::TestParamInfo<DirectiveLine>& info) {
                           // "__config" and "#include" stand beside "config" and "include".
                           std::string name;
                           for (const char c : std::string_view(info.param.directive)) {
                             name += c == '#'   ? std::string("Hash")
                                     : c == '_' ? std::string("Under")
                                                : std::string(1, c);
                           }
                           return name;
                         });

// A directive added to the table gets its row above or is named as one that gives structure.
TEST(DirectiveLabelTest, TheTableCoversEveryDirective) {
  std::set<std::string_view> covered(kStructure);
  for (const DirectiveLine& line : kDirectiveLines) covered.insert(line.directive);
  for (const WordInfo& info : InstructionSet()) {
    if (info.directive == Directive::kNone || info.labels_no_code ||
        info.directive == Directive::kData || info.directive == Directive::kSection ||
        info.directive == Directive::kMacro) {
      continue;
    }
    EXPECT_TRUE(covered.count(info.word) != 0) << info.word;
  }
}

}  // namespace
}  // namespace plindo
