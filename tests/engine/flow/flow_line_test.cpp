#include "engine/flow/flow_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace plindo {
namespace {

TEST(SplitOperandsTest, CommasOutsideQuotesAndParentheses) {
  struct Case {
    std::string text;
    std::vector<std::string_view> parts;
  };
  const Case cases[] = {
      {"", {}},
      {"loop", {"loop"}},
      {" PORTB , F ", {"PORTB", "F"}},
      {"a,", {"a", ""}},
      {"'x,y', \"1,2\"", {"'x,y'", "\"1,2\""}},
      {"(1,2),3", {"(1,2)", "3"}},
      {"high(table), 0", {"high(table)", "0"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SplitOperands(c.text), c.parts) << c.text;
    EXPECT_EQ(FirstOperand(c.text), c.parts.empty() ? "" : c.parts.front()) << c.text;
  }
}

}  // namespace
}  // namespace plindo
