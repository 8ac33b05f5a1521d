// Sources that would make the flow reader's work or its values grow without bound: each run
// ends, soon, with the tree, and a warning names what was cut short.
#include <gtest/gtest.h>

#include <set>
#include <tuple>

#include "engine/flow/flow_analysis.h"
#include "tests/support/analysis_fixture.h"

namespace plindo {
namespace {

struct LimitCase {
  const char* name;
  std::string source;  // main.asm
  std::vector<std::string> defines;
  std::string warning;  // a text one of the warnings holds
};

class FlowLimitsTest : public testing::TestWithParam<LimitCase> {};

TEST_P(FlowLimitsTest, TheRunEndsWithAWarning) {
  AnalysisFixture fixture;
  fixture.settings.flow_analysis = true;
  fixture.settings.auto_update = false;
  fixture.settings.defines = GetParam().defines;
  fixture.folder.Write("main.asm", " list p=18f452\n" + GetParam().source);
  const RunResult result = fixture.Run("main.asm");
  ASSERT_EQ(result.outcome, RunOutcome::kTextOut) << result.failure.reason;
  EXPECT_TRUE(fixture.clipboard.text.starts_with("; mainline")) << fixture.clipboard.text;
  std::string warnings;
  // A line of a macro, read again at each expansion, is warned of once.
  std::set<std::tuple<std::string, std::string, int64_t>> lines;
  for (const Warning& warning : result.warnings) {
    warnings += warning.message + "\n";
    EXPECT_TRUE(lines.emplace(warning.kind, warning.file, warning.line).second) << warning.message;
  }
  EXPECT_NE(warnings.find(GetParam().warning), std::string::npos) << warnings;
}

std::string Doubling(int count) {
  std::string defines;
  for (int i = 0; i < count; ++i) {
    defines += "#define D" + std::to_string(i) + " D" + std::to_string(i + 1) + " D" +
               std::to_string(i + 1) + "\n";
  }
  return defines;
}

INSTANTIATE_TEST_SUITE_P(
    Sources, FlowLimitsTest,
    testing::Values(
        LimitCase{"AMacroSplitOnAnUnknownSize",
                  "split macro n\n if n > 1\n split n/2\n split n/2\n else\n nop\n endif\n endm\n"
                  "mainline split SIZE\n return\n",
                  {},
                  "macro split"},
        LimitCase{"AMacroInvokingItselfTwice",
                  "twice macro\n twice\n twice\n endm\nmainline twice\n return\n",
                  {},
                  "macro twice"},
        LimitCase{"ADefineRepeatingItsName",
                  "#define A A A A A A A A A A A A A A A A\nmainline\n if A\n nop\n endif\n"
                  " return\n",
                  {},
                  "condition"},
        LimitCase{"AProjectMacroRepeatingItsName",
                  "mainline\n if A\n nop\n endif\n return\n",
                  {"A=A A A A A A A A A A A A A A A A"},
                  "condition"},
        LimitCase{"DefinesThatDoubleTheText",
                  Doubling(40) + "mainline\n if D0\n nop\n endif\n return\n",
                  {},
                  "D0"},
        LimitCase{"DeepParentheses",
                  "mainline\n if " + std::string(30000, '(') + "1" + std::string(30000, ')') +
                      "\n nop\n endif\n return\n",
                  {},
                  "nested more than"},
        LimitCase{"ManyPrefixOperators",
                  "mainline\n if " + std::string(400000, '-') + "1\n nop\n endif\n return\n",
                  {},
                  "nested more than"},
        LimitCase{"ALiteralOver63Bits",
                  "mainline\n if 0x1FFFFFFFFFFFFFFFF\n nop\n endif\n return\n",
                  {},
                  "does not fit"},
        LimitCase{"ACblockAtTheEndOfTheNumbers",
                  " cblock 0x7FFFFFFFFFFFFFFF\n a, b:0x7FFFFFFFFFFFFFFF, c\n endc\n"
                  "mainline\n if c > 0\n nop\n endif\n return\n",
                  {},
                  "cblock"},
        LimitCase{"AnOrgAtTheEndOfTheNumbers",
                  " org 0x7FFFFFFFFFFFFFFF\nmainline call a\n nop\n return\na return\n",
                  {},
                  "org"}),
    [](const testing::TestParamInfo<LimitCase>& info) { return info.param.name; });

}  // namespace
}  // namespace plindo
