#include "engine/common/expression.h"

#include <gtest/gtest.h>

#include <map>

#include "engine/common/processor.h"

namespace plindo {
namespace {

TEST(EvaluateExpressionTest, NumbersOperatorsAndSymbols) {
  const std::map<std::string, int64_t, std::less<>> values = {{"FOUR", 4}, {"__18F452", 1}};
  SymbolLookup symbols{[&](std::string_view name) -> std::optional<int64_t> {
                         auto found = values.find(name);
                         if (found == values.end()) return std::nullopt;
                         return found->second;
                       },
                       [&](std::string_view name) { return values.count(name) != 0; }};
  struct Case {
    std::string text;
    int radix;
    std::optional<int64_t> value;
  };
  for (const Case& c : std::vector<Case>{{"10", 16, 16},
                                         {"10", 10, 10},
                                         {"0x1F", 10, 31},
                                         {"H'1f'", 10, 31},
                                         {"D'10'", 16, 10},
                                         {".10", 16, 10},
                                         {"B'1010'", 16, 10},
                                         {"b'11'", 16, 3},
                                         {"O'17'", 16, 15},
                                         {"'A'", 16, 65},
                                         {"A'a'", 16, 97},
                                         {"1Fh", 10, 31},
                                         {"0b101", 10, 5},
                                         {"101b", 10, 5},
                                         {"101b", 16, 0x101B},
                                         {"17q", 10, 15},
                                         {"17o", 10, 15},
                                         {"12d", 10, 12},
                                         {"102b", 10, std::nullopt},
                                         {"1 + 2 * 3", 10, 7},
                                         {"(1 + 2) * 3", 10, 9},
                                         {"1 << 4 | 1", 10, 17},
                                         {"~0 & 0xFF", 10, 255},
                                         {"-FOUR + 1", 10, -3},
                                         {"FOUR == 4 && !0", 10, 1},
                                         {"FOUR >= 5 || 0", 10, 0},
                                         {"7 % 4", 10, 3},
                                         {"defined(FOUR)", 10, 1},
                                         {"defined OTHER", 10, 0},
                                         {"OTHER + 1", 10, std::nullopt},
                                         {"1 / 0", 10, std::nullopt},
                                         {"(1", 10, std::nullopt},
                                         {"1 +", 10, std::nullopt},
                                         {"$ + 4", 10, std::nullopt}}) {
    EXPECT_EQ(EvaluateExpression(c.text, symbols, c.radix), c.value) << c.text;
  }
  EXPECT_EQ(EvaluateExpression("$ + 4", symbols, 10, 100), 104);
}

// The reader descends by recursion: past its limits a value is unknown, with one warning, and
// the stack is never at risk.
TEST(EvaluateExpressionTest, PastTheLimitsTheValueIsUnknownWithAWarning) {
  struct Case {
    std::string text;
    std::optional<int64_t> value;
    std::string warning;  // the start of the one warning; "" for none
  };
  const std::string deep = "expression nested more than 128 deep";
  for (const Case& c : std::vector<Case>{
           {std::string(100, '(') + "1" + std::string(100, ')'), 1, ""},
           {std::string(100, '-') + "1", 1, ""},
           {std::string(30000, '(') + "1" + std::string(30000, ')'), std::nullopt, deep},
           {std::string(400000, '-') + "1", std::nullopt, deep},
           {std::string(400000, '~') + "(" + std::string(400000, '!'), std::nullopt, deep},
           {"0x7FFFFFFFFFFFFFFF", INT64_MAX, ""},
           {"0x8000000000000000", std::nullopt, "number 0x8000000000000000 does not fit"},
           {"99999999999999999999 + 1", std::nullopt, "number 99999999999999999999 does not"},
           {"0FFFFFFFFFFFFFFFFFh", std::nullopt, "number 0FFFFFFFFFFFFFFFFFh does not"},
           {"99999999999999999999zz", std::nullopt, ""}}) {
    std::vector<std::string> warnings;
    const auto warn = [&](const std::string& text) { warnings.push_back(text); };
    EXPECT_EQ(EvaluateExpression(c.text, {}, 10, std::nullopt, warn), c.value)
        << c.text.substr(0, 40);
    ASSERT_EQ(warnings.size(), c.warning.empty() ? 0u : 1u) << c.text.substr(0, 40);
    if (!c.warning.empty()) {
      EXPECT_TRUE(warnings[0].starts_with(c.warning)) << warnings[0];
    }
  }
}

TEST(ProcessorNamedTest, FamiliesAndStackLevels) {
  struct Case {
    std::string name;
    ProcessorFamily family;
    int levels;
  };
  for (const Case& c : std::vector<Case>{{"18f452", ProcessorFamily::kPic18, 31},
                                         {"PIC18LF4550", ProcessorFamily::kPic18, 31},
                                         {"p16f1829", ProcessorFamily::kEnhancedPic16, 16},
                                         {"12f1822", ProcessorFamily::kEnhancedPic16, 16},
                                         {"16f877a", ProcessorFamily::kPic16, 8},
                                         {"12f675", ProcessorFamily::kPic16, 8},
                                         {"10f200", ProcessorFamily::kBaseline, 2},
                                         {"12f508", ProcessorFamily::kBaseline, 2},
                                         {"16f54", ProcessorFamily::kBaseline, 2},
                                         {"z80", ProcessorFamily::kUnknown, 31}}) {
    const Processor processor = ProcessorNamed(c.name);
    EXPECT_EQ(processor.family, c.family) << c.name;
    EXPECT_EQ(processor.stack_levels, c.levels) << c.name;
  }
  EXPECT_EQ(ProcessorOfHeader("P18F452.INC").name, "PIC18F452");
  EXPECT_EQ(ProcessorOfHeader("macros.inc").family, ProcessorFamily::kUnknown);
}

}  // namespace
}  // namespace plindo
