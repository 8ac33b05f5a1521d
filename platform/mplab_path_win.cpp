#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <string>

#include "platform/mplab_path.h"
#include "platform/wide_text_win.h"

namespace plindo {
namespace {

constexpr wchar_t kUninstallKey[] =
    L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\MPLAB";

/// The uninstall command as UTF-8, or "" when the key or its value is missing. It is read in
/// UTF-16, as paths are UTF-8 inside the program: the ANSI form could not name a folder
/// outside the ANSI code page.
std::string UninstallCommand(REGSAM view) {
  HKEY key;
  if (::RegOpenKeyExW(HKEY_LOCAL_MACHINE, kUninstallKey, 0, KEY_READ | view, &key) !=
      ERROR_SUCCESS) {
    return "";
  }
  DWORD type = 0;
  DWORD size = 0;
  std::wstring value;
  LONG result = ::RegQueryValueExW(key, L"UninstallString", nullptr, &type, nullptr, &size);
  if (result == ERROR_SUCCESS && (type == REG_SZ || type == REG_EXPAND_SZ) && size > 0) {
    value.resize(size / sizeof(wchar_t));
    result = ::RegQueryValueExW(key, L"UninstallString", nullptr, nullptr,
                                reinterpret_cast<BYTE*>(value.data()), &size);
    value.resize(result == ERROR_SUCCESS ? size / sizeof(wchar_t) : 0);
  }
  ::RegCloseKey(key);
  // A stored string may or may not carry its terminating NUL.
  while (!value.empty() && value.back() == L'\0') value.pop_back();
  return Utf8FromWide(value);
}

}  // namespace

std::string GetMplabPath() {
  // The development environment's installer is a 32-bit program: a 64-bit build finds its
  // entry only in the 32-bit view of the registry, so that view is asked first.
  for (REGSAM view : {KEY_WOW64_32KEY, KEY_WOW64_64KEY}) {
    const std::string command = UninstallCommand(view);
    if (!command.empty()) return FolderFromUninstallCommand(command);
  }
  return "";
}

}  // namespace plindo
