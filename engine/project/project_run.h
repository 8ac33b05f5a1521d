#pragma once

#include <string>

#include "engine/common/settings.h"
#include "engine/project/mplab_project.h"
#include "platform/file_system.h"

namespace plindo {

/// Makes a run of `settings` read the whole project: its sources but the chosen file become
/// modules (before any the settings name already), and its device, macros and include
/// folders are added where the settings do not name them. Returns the chosen file: `chosen`
/// when it is given, else the first source that holds the marker line, else the first source.
/// Without a file given, a project without an assembly source raises an error naming it.
std::string UseProject(FileSystem& files, const MplabProject& project, const std::string& chosen,
                       Settings& settings);

}  // namespace plindo
