#pragma once

#include <string>
#include <vector>

#include "engine/common/settings.h"
#include "engine/project/mplab_project.h"
#include "platform/file_system.h"

namespace plindo {

/// The file a project's run reads first, and the sources it would have written but left
/// alone because they lie outside the project's folder.
struct ProjectChoice {
  std::string file;
  std::vector<std::string> left_alone;
};

/// Makes a run of `settings` read the whole project: its sources but the chosen file become
/// modules (before any the settings name already), and its device, macros and include
/// folders are added where the settings do not name them. The chosen file is `chosen` when
/// it is given, else the first source that holds the marker line, else the first source. A
/// project file may name any path, so an update without a file given writes only a source
/// inside the project's folder. Without a file given, a project without such a source raises
/// an error naming it.
ProjectChoice UseProject(FileSystem& files, const MplabProject& project, const std::string& chosen,
                         Settings& settings);

}  // namespace plindo
