#include <windows.h>

#include <vector>

#include "platform/mplab_path.h"

namespace plindo {

std::string GetMplabPath() {
  HKEY key;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE,
                    "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\MPLAB", 0, KEY_READ,
                    &key) != ERROR_SUCCESS) {
    return "";
  }
  DWORD size = 0;
  if (RegQueryValueExA(key, "UninstallString", nullptr, nullptr, nullptr, &size) != ERROR_SUCCESS ||
      size == 0) {
    RegCloseKey(key);
    return "";
  }
  std::vector<char> buffer(size);
  LONG result = RegQueryValueExA(key, "UninstallString", nullptr, nullptr,
                                 reinterpret_cast<BYTE*>(buffer.data()), &size);
  RegCloseKey(key);
  if (result != ERROR_SUCCESS) return "";
  return FolderFromUninstallCommand(std::string(buffer.data(), size - 1));
}

}  // namespace plindo
