// windows.h has to come before the other Windows headers.
#include <windows.h>

#include <shellapi.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/qt/system_shell.h"

namespace plindo {
namespace {

namespace fs = std::filesystem;

std::string ProgramFolder() {
  char path[MAX_PATH] = {};
  DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string folder(path, length);
  return folder.substr(0, folder.find_last_of('\\'));
}

/// A folder of our own under the user's temporary folder, removed with what it holds, so the
/// probe never lands in the program's folder nor in a file of the user's.
class PrivateTempFolder {
 public:
  PrivateTempFolder() {
    std::error_code error;
    const fs::path base = fs::temp_directory_path(error);
    for (unsigned attempt = 0; attempt < 1000 && path_.empty(); ++attempt) {
      fs::path candidate =
          base / ("plindo-" + std::to_string(GetCurrentProcessId()) + "-" +
                  std::to_string(GetTickCount64()) + "-" + std::to_string(attempt));
      if (fs::create_directory(candidate, error)) path_ = candidate;
    }
  }
  ~PrivateTempFolder() {
    std::error_code ignored;
    if (!path_.empty()) fs::remove_all(path_, ignored);
  }
  PrivateTempFolder(const PrivateTempFolder&) = delete;
  PrivateTempFolder& operator=(const PrivateTempFolder&) = delete;

  const fs::path& Path() const { return path_; }

 private:
  fs::path path_;
};

}  // namespace

int SystemShell::Open(const std::string& target) {
  const std::string folder = ProgramFolder();
  return static_cast<int>(reinterpret_cast<std::intptr_t>(
      ShellExecuteA(nullptr, "open", target.c_str(), "", folder.c_str(), SW_HIDE)));
}

std::string SystemShell::FindBrowser(int& code) {
  PrivateTempFolder probe_folder;
  if (probe_folder.Path().empty()) {  // without a private folder there is nowhere to probe
    code = kShellAccessDenied;
    return "";
  }
  const std::string folder = probe_folder.Path().string();
  std::ofstream(probe_folder.Path() / "dummy.html").close();
  std::string program(MAX_PATH, ' ');
  code = static_cast<int>(reinterpret_cast<std::intptr_t>(
      FindExecutableA("dummy.html", folder.c_str(), program.data())));
  return program.substr(0, program.find('\0'));
}

void SystemShell::StartDetached(const std::string& program, const std::string& argument) {
  std::string command_line = " " + argument;
  STARTUPINFOA startup = {};
  startup.cb = sizeof(startup);
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = SW_SHOWNORMAL;
  PROCESS_INFORMATION process = {};
  if (CreateProcessA(program.c_str(), command_line.data(), nullptr, nullptr, FALSE,
                     NORMAL_PRIORITY_CLASS, nullptr, nullptr, &startup, &process)) {
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
  }
}

}  // namespace plindo
