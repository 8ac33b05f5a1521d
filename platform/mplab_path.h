#pragma once

#include <string>

namespace plindo {

/// The standard include folder with its trailing separator, or "" when there is none.
/// On Windows it comes from the development environment's uninstall entry; elsewhere it is
/// the processor header folder of the installed gputils.
std::string GetMplabPath();

/// The folder named in an uninstall command: the text after ".exe" and the one character
/// after it, up to "install.log" (both found without regard to letter case).
std::string FolderFromUninstallCommand(const std::string& command);

}  // namespace plindo
