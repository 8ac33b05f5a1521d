#include "engine/files/backup.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "tests/support/temp_folder.h"

namespace plindo {
namespace {

TEST(BackupNameTest, DropsThreeCharactersUnlessTheBareNameIsShorter) {
  struct Case {
    std::string path;
    int number;
    std::string name;
  };
  for (const Case& c : std::vector<Case>{{"dir/main.asm", 0, "dir/main.000"},
                                         {"dir/defs.h", 0, "dir/def000"},
                                         {"dir/ab", 0, "dir/ab000"},
                                         {"dir/h", 2, "dir/h002"},
                                         {"dir/abc", 1, "dir/001"},
                                         {"m.asm", 1000, "m.1000"}}) {
    EXPECT_EQ(BackupName(c.path, c.number), c.name) << c.path;
  }
}

TEST(BackupFileTest, TakesTheFirstFreeNumberAndSkipsFilesAndFolders) {
  TempFolder folder;
  RealFileSystem files;
  folder.Write("main.asm", "new");
  folder.Write("main.000", "old0");
  std::filesystem::create_directory(folder / "main.001");
  EXPECT_EQ(BackupFile(files, folder / "main.asm"), folder / "main.002");
  EXPECT_EQ(folder.Read("main.002"), "new");
  EXPECT_EQ(folder.Read("main.000"), "old0");
}

TEST(BackupFileTest, MainAsmAndMainIncShareOneSeries) {
  TempFolder folder;
  RealFileSystem files;
  folder.Write("main.asm", "a");
  folder.Write("main.inc", "i");
  EXPECT_EQ(BackupFile(files, folder / "main.asm"), folder / "main.000");
  EXPECT_EQ(BackupFile(files, folder / "main.inc"), folder / "main.001");
}

}  // namespace
}  // namespace plindo
