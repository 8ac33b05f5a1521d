#include "engine/common/source_kinds.h"

#include <gtest/gtest.h>

#include <optional>

namespace plindo {
namespace {

struct SourceCase {
  const char* name;
  bool source;
  std::optional<Dialect> dialect = std::nullopt;  // the one the name tells
};

class SourceKindsTest : public testing::TestWithParam<SourceCase> {};

TEST_P(SourceKindsTest, AFileIsASourceAndTellsItsDialectByItsExtension) {
  EXPECT_EQ(IsAssemblySource(GetParam().name), GetParam().source) << GetParam().name;
  EXPECT_EQ(DialectOfName(GetParam().name), GetParam().dialect) << GetParam().name;
}

constexpr Dialect kPicAs = Dialect::kPicAs;

INSTANTIATE_TEST_SUITE_P(
    Names, SourceKindsTest,
    testing::Values(SourceCase{"main.asm", true}, SourceCase{"MAIN.ASM", true},
                    SourceCase{"serial.S", true, kPicAs}, SourceCase{"serial.s", true, kPicAs},
                    SourceCase{"old.as", true}, SourceCase{"src/app.X/main.asm", true},
                    SourceCase{"src\\main.asm", true},
                    SourceCase{"src/app.X/start.S", true, kPicAs}, SourceCase{"p18f452.inc", false},
                    SourceCase{"main.asm.bak", false}, SourceCase{"main.000", false},
                    SourceCase{".asm", false}, SourceCase{"src/.s", false},
                    SourceCase{"asm", false}));

}  // namespace
}  // namespace plindo
