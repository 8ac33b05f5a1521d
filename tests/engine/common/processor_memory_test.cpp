#include "engine/common/processor_memory.h"

#include <gtest/gtest.h>

#include <array>

namespace plindo {
namespace {

struct SelectionCase {
  const char* name;
  const char* part;
  /// The words gpasm 1.4 places for banksel, pagesel, bankisel and pageselw, in that order.
  std::array<int, 4> words;
};

class SelectionWordsTest : public testing::TestWithParam<SelectionCase> {};

TEST_P(SelectionWordsTest, AreThoseTheAssemblerPlaces) {
  const Processor processor = ProcessorNamed(GetParam().part);
  const char* directives[] = {"banksel", "pagesel", "bankisel", "pageselw"};
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(SelectionWords(processor, directives[i]), GetParam().words[i]) << directives[i];
  }
}

INSTANTIATE_TEST_SUITE_P(
    Parts, SelectionWordsTest,
    testing::Values(SelectionCase{"BaselineOfOneBankAndPage", "10f200", {0, 0, 0, 0}},
                    SelectionCase{"BaselineOfTwoBanksAndPages", "12f509", {1, 1, 0, 2}},
                    SelectionCase{"BaselineOfFourBanksAndPages", "16f57", {2, 2, 0, 2}},
                    SelectionCase{"EnhancedBaselineMovesTheBank", "12f529t48a", {1, 2, 0, 2}},
                    SelectionCase{"MidRangeOfOneBank", "10f320", {0, 0, 0, 0}},
                    SelectionCase{"MidRangeOfTwoBanksAndOnePage", "16f84a", {1, 0, 1, 0}},
                    SelectionCase{"MidRangeOfFourBanksAndOnePage", "PIC16F628A", {2, 0, 1, 0}},
                    SelectionCase{"MidRangeOfTwoPages", "16f88", {2, 1, 1, 2}},
                    SelectionCase{"MidRangeOfFourPages", "p16f877a", {2, 2, 1, 2}},
                    SelectionCase{"EnhancedMidRangeOfOnePage", "16f1503", {1, 0, 4, 0}},
                    SelectionCase{"EnhancedMidRangeOfFourPages", "16f1829", {1, 1, 4, 2}},
                    SelectionCase{"Pic18MovesTheBankAlone", "18f452", {1, 0, 0, 0}}),
    [](const testing::TestParamInfo<SelectionCase>& info) { return info.param.name; });

TEST(SelectionWordsTest, AreNotKnownForAPartTheTableDoesNotHold) {
  EXPECT_EQ(SelectionWords(ProcessorNamed("16f999"), "banksel"), std::nullopt);
  EXPECT_EQ(SelectionWords(Processor(), "pagesel"), std::nullopt);
}

}  // namespace
}  // namespace plindo
