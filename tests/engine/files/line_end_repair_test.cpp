#include "engine/files/line_end_repair.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "tests/support/temp_folder.h"

namespace plindo {
namespace {

struct CheckCase {
  const char* name;
  std::string bytes;
  int mode;
};

class CheckLineEndsTest : public testing::TestWithParam<CheckCase> {};

TEST_P(CheckLineEndsTest, ClassifiesTheFirstLineEnd) {
  TempFolder folder;
  RealFileSystem files;
  std::string path = folder.Write("f.asm", GetParam().bytes);
  EXPECT_EQ(CheckLineEnds(files, path), GetParam().mode);
}

INSTANTIATE_TEST_SUITE_P(
    Bytes, CheckLineEndsTest,
    testing::Values(CheckCase{"Empty", "", 0}, CheckCase{"NoLineEnd", "abc", 0},
                    CheckCase{"StartsWithLf", "\nabc", 0}, CheckCase{"Lf", "a\nb\n", 0},
                    CheckCase{"CrLf", "a\r\nb\n", 0}, CheckCase{"CrThenOther", "a\rb", 0},
                    CheckCase{"CrCrOther", "a\r\rb", 0}, CheckCase{"CrCrLf", "a\r\r\nb", 2},
                    CheckCase{"EndsInCrCr", "a\r\r", 0}, CheckCase{"EndsInCr", "a\r", 0}),
    [](const testing::TestParamInfo<CheckCase>& info) { return info.param.name; });

struct RepairCase {
  const char* name;
  int mode;
  std::string before;
  std::string after;
};

class FixLineEndsTest : public testing::TestWithParam<RepairCase> {};

TEST_P(FixLineEndsTest, RewritesTheBytesAndKeepsTheOldOnesAsBackup) {
  TempFolder folder;
  RealFileSystem files;
  std::string path = folder.Write("main.asm", GetParam().before);
  FixLineEnds(files, path, GetParam().mode);
  EXPECT_EQ(folder.Read("main.asm"), GetParam().after);
  EXPECT_EQ(folder.Read("main.000"), GetParam().before);
  EXPECT_EQ(folder.Names(), (std::vector<std::string>{"main.000", "main.asm"}));
}

INSTANTIATE_TEST_SUITE_P(
    Bytes, FixLineEndsTest,
    testing::Values(RepairCase{"CrCrLfThroughout", 2, "a\r\r\nb\r\r\n", "a\r\nb\r\n"},
                    RepairCase{"UnmatchedTripleIsNotLookedAtAgain", 2, "\rx\r\r\n", "\rx\r\r\n"},
                    RepairCase{"EndsInCrCr", 2, "a\r\r\nb\r\r", "a\r\nb\r\r"},
                    RepairCase{"EndsInCr", 2, "a\r\r\nb\r", "a\r\nb\r"}),
    [](const testing::TestParamInfo<RepairCase>& info) { return info.param.name; });

TEST(FixLineEndsTest, TheRewrittenFileKeepsItsAccessRights) {
  TempFolder folder;
  RealFileSystem files;
  std::string path = folder.Write("main.asm", "a\r\r\nb");
  namespace fs = std::filesystem;
  fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  // What the platform kept of them: Windows has no group bits, only a read-only flag.
  const fs::perms given = fs::status(path).permissions();
  FixLineEnds(files, path, 2);
  EXPECT_EQ(fs::status(path).permissions(), given);
}

TEST(FixLineEndsTest, OtherModesChangeNothing) {
  TempFolder folder;
  RealFileSystem files;
  for (int mode : {0, 1}) EXPECT_EQ(FixLineEnds(files, folder.Write("main.asm", "a\nb"), mode), "");
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"main.asm"});
}

}  // namespace
}  // namespace plindo
