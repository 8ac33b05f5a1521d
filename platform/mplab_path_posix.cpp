#include "platform/mplab_path.h"

#include <filesystem>

namespace plindo {

std::string GetMplabPath() {
  for (const char* folder : {"/usr/share/gputils/header/", "/usr/local/share/gputils/header/"}) {
    std::error_code error;
    if (std::filesystem::is_directory(folder, error)) return folder;
  }
  return "";
}

}  // namespace plindo
