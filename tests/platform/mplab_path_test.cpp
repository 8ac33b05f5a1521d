/*
 * Tests cutting the MPLAB folder out of an uninstall command and the located folder's form. The
 * command parsing is checked on fixed strings, and the lookup only on whatever the machine running
 * the test has.
 */
#include "platform/mplab_path.h"

#include <gtest/gtest.h>

#include "engine/common/text.h"

namespace plindo {
namespace {

TEST(FolderFromUninstallCommandTest, TakesTheFolderBetweenExeAndInstallLog) {
  struct Case {
    std::string command;
    std::string folder;
  };
  // The expected folders show the rule: case is ignored, a second blank after the program stays in
  // the folder, and a command without install.log gives an empty folder.
  for (const Case& c :
       std::vector<Case>{{"C:\\WINDOWS\\unwise.exe C:\\Program Files\\MPLAB\\install.log",
                          "C:\\Program Files\\MPLAB\\"},
                         {"C:\\WINDOWS\\UNWISE.EXE C:\\MPLAB\\INSTALL.LOG", "C:\\MPLAB\\"},
                         {"C:\\unwise.exe  C:\\MPLAB\\install.log", " C:\\MPLAB\\"},
                         {"C:\\unwise.exe C:\\MPLAB\\setup.txt", ""},
                         {"C:\\unwise C:\\MPLAB\\install.log", "nwise C:\\MPLAB\\"},
                         {"", ""}}) {
    // Streaming the command names the failing case in the output.
    EXPECT_EQ(FolderFromUninstallCommand(c.command), c.folder) << c.command;
  }
}

TEST(GetMplabPathTest, EndsWithASeparatorWhenFound) {
  std::string folder = GetMplabPath();
  // An empty result means no MPLAB was found, so only a found folder is checked.
  if (!folder.empty()) {
    EXPECT_EQ(folder.back(), kPathSeparator);
  }
}

}  // namespace
}  // namespace plindo
