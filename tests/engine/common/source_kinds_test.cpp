#include "engine/common/source_kinds.h"

#include <gtest/gtest.h>

namespace plindo {
namespace {

struct SourceCase {
  const char* name;
  bool source;
};

class SourceKindsTest : public testing::TestWithParam<SourceCase> {};

TEST_P(SourceKindsTest, AFileIsASourceByItsExtension) {
  EXPECT_EQ(IsAssemblySource(GetParam().name), GetParam().source) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(Names, SourceKindsTest,
                         testing::Values(SourceCase{"main.asm", true}, SourceCase{"MAIN.ASM", true},
                                         SourceCase{"serial.S", true}, SourceCase{"serial.s", true},
                                         SourceCase{"old.as", true},
                                         SourceCase{"src/app.X/main.asm", true},
                                         SourceCase{"src\\main.asm", true},
                                         SourceCase{"p18f452.inc", false},
                                         SourceCase{"main.asm.bak", false},
                                         SourceCase{"main.000", false}, SourceCase{".asm", false},
                                         SourceCase{"src/.s", false}, SourceCase{"asm", false}));

}  // namespace
}  // namespace plindo
