#include "engine/project/project_run.h"

#include <gtest/gtest.h>

#include "engine/common/errors.h"
#include "engine/common/text.h"
#include "tests/support/temp_folder.h"

namespace plindo {
namespace {

class ProjectRunTest : public testing::Test {
 protected:
  ProjectRunTest() {
    project.file = folder / "nbproject/configurations.xml";
    project.sources = {folder.Write("main.asm", "mainline return\n"),
                       folder.Write("isr.asm", "; Program Hierarchy\nhipriisr retfie\n"),
                       folder.Write("delay.asm", "; program hierarchy\ndelay return\n")};
    project.device = "PIC18F452";
    project.defines = {"FAST"};
    project.include_folders = {folder / "inc"};
  }

  TempFolder folder;
  RealFileSystem files;
  MplabProject project;
  Settings settings;
};

TEST_F(ProjectRunTest, TheFirstSourceWithAMarkerIsChosenAndTheOthersAreModules) {
  EXPECT_EQ(UseProject(files, project, "", settings).file, folder / "isr.asm");
  EXPECT_EQ(settings.modules,
            (std::vector<std::string>{folder / "main.asm", folder / "delay.asm"}));
  EXPECT_EQ(settings.processor, "PIC18F452");
  EXPECT_EQ(settings.defines, std::vector<std::string>{"FAST"});
  EXPECT_EQ(settings.include_folders, std::vector<std::string>{folder / "inc"});
}

TEST_F(ProjectRunTest, WithoutAMarkerTheFirstSourceIsChosen) {
  folder.Write("isr.asm", "hipriisr retfie\n");
  folder.Write("delay.asm", "delay return\n");
  EXPECT_EQ(UseProject(files, project, "", settings).file, folder / "main.asm");
  EXPECT_EQ(settings.modules, (std::vector<std::string>{folder / "isr.asm", folder / "delay.asm"}));
}

TEST_F(ProjectRunTest, AGivenFileIsChosenHoweverItIsWritten) {
  const std::string given = folder.Path() + kPathSeparator + "." + kPathSeparator + "delay.asm";
  EXPECT_EQ(UseProject(files, project, given, settings).file, given);
  EXPECT_EQ(settings.modules, (std::vector<std::string>{folder / "main.asm", folder / "isr.asm"}));
}

TEST_F(ProjectRunTest, AFileOutsideTheProjectLeavesEverySourceAModule) {
  const std::string other = folder.Write("other/test.asm", "");
  settings.modules = {folder / "extra.asm"};
  EXPECT_EQ(UseProject(files, project, other, settings).file, other);
  EXPECT_EQ(settings.modules,
            (std::vector<std::string>{folder / "main.asm", folder / "isr.asm", folder / "delay.asm",
                                      folder / "extra.asm"}));
}

TEST_F(ProjectRunTest, AnUpdateWithoutAGivenFileLeavesSourcesOutsideTheFolderAlone) {
  folder.Write("other/o.asm", "; program hierarchy\nmainline return\n");
  const std::string outside = folder / "p.X/../other/o.asm";
  const std::string inside = folder.Write("p.X/main.asm", "; program hierarchy\nmainline return\n");
  project.file = folder / "p.X/nbproject/configurations.xml";
  project.sources = {outside, inside};
  settings.auto_update = true;
  const ProjectChoice choice = UseProject(files, project, "", settings);
  EXPECT_EQ(choice.file, inside);
  EXPECT_EQ(choice.left_alone, std::vector<std::string>{outside});
  EXPECT_EQ(settings.modules, std::vector<std::string>{outside});

  project.sources = {outside};
  try {
    UseProject(files, project, "", settings);
    ADD_FAILURE() << "no error";
  } catch (const ProjectError& error) {
    EXPECT_NE(std::string(error.what()).find(outside + " lies outside"), std::string::npos)
        << error.what();
  }
  EXPECT_EQ(UseProject(files, project, outside, settings).file, outside);
}

TEST_F(ProjectRunTest, TheUsersChoicesStayAndComeAfterTheProjects) {
  settings.processor = "18f4520";
  settings.defines = {"DEBUG"};
  settings.include_folders = {folder / "lib"};
  UseProject(files, project, "", settings);
  EXPECT_EQ(settings.processor, "18f4520");
  EXPECT_EQ(settings.defines, (std::vector<std::string>{"FAST", "DEBUG"}));
  EXPECT_EQ(settings.include_folders, (std::vector<std::string>{folder / "inc", folder / "lib"}));
}

TEST_F(ProjectRunTest, AProjectWithoutSourcesNeedsAGivenFile) {
  project.sources.clear();
  try {
    UseProject(files, project, "", settings);
    ADD_FAILURE() << "no error";
  } catch (const ProjectError& error) {
    EXPECT_EQ(error.File(), project.file);
    EXPECT_NE(std::string(error.what()).find("no assembly source"), std::string::npos);
  }
  EXPECT_EQ(UseProject(files, project, folder / "main.asm", settings).file, folder / "main.asm");
  EXPECT_TRUE(settings.modules.empty());
}

TEST_F(ProjectRunTest, AnUnreadableSourceIsAnErrorNamingIt) {
  project.sources.insert(project.sources.begin(), folder / "gone.asm");
  try {
    UseProject(files, project, "", settings);
    ADD_FAILURE() << "no error";
  } catch (const FileError& error) {
    EXPECT_EQ(error.File(), folder / "gone.asm");
  }
}

}  // namespace
}  // namespace plindo
