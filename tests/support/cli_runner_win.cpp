#include <windows.h>

#include "platform/wide_text_win.h"
#include "tests/support/cli_runner.h"
#include "tests/support/temp_folder.h"

namespace plindo {
namespace {

/// A new file the started program writes its output to.
HANDLE CreateCapture(const std::string& path) {
  SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  return ::CreateFileW(WideFromUtf8(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherited,
                       CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
}

}  // namespace

// Started directly rather than through cmd.exe, which would read the arguments in the ANSI
// code page: the command line goes as UTF-16, as a user's shell would pass it.
CliRun RunCliBinary(const std::string& arguments) {
  TempFolder capture;
  const std::wstring program = WideFromUtf8(PLINDO_CLI_PATH);
  std::wstring command_line = L"\"" + program + L"\" " + WideFromUtf8(arguments);
  HANDLE out = CreateCapture(capture / "out");
  HANDLE err = CreateCapture(capture / "err");
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = INVALID_HANDLE_VALUE;
  startup.hStdOutput = out;
  startup.hStdError = err;
  PROCESS_INFORMATION process{};
  const BOOL started = ::CreateProcessW(program.c_str(), command_line.data(), nullptr, nullptr,
                                        TRUE, 0, nullptr, nullptr, &startup, &process);
  ::CloseHandle(out);
  ::CloseHandle(err);
  CliRun run;
  if (started) {
    ::WaitForSingleObject(process.hProcess, INFINITE);
    DWORD exit_code = 0;
    if (::GetExitCodeProcess(process.hProcess, &exit_code)) {
      run.exit_code = static_cast<int>(exit_code);
    }
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
  }
  run.out = capture.Read("out");
  run.err = capture.Read("err");
  return run;
}

}  // namespace plindo
