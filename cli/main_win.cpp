// The entry point on Windows: the arguments come as UTF-16, so that a path outside the ANSI
// code page reaches the program whole, and are handed on as UTF-8 like every path inside it.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "cli/cli_app.h"
#include "platform/wide_text_win.h"

int wmain(int argc, wchar_t** argv) {
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.push_back(plindo::Utf8FromWide(argv[i]));
  // Every text carries its own line ends, and names are UTF-8 bytes: the C runtime must
  // neither add CRs nor translate characters.
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
  // A console shows those bytes as UTF-8 for the length of the run; a file or a pipe takes
  // them as they are.
  const UINT console_code_page = ::GetConsoleOutputCP();
  if (console_code_page != 0) ::SetConsoleOutputCP(CP_UTF8);
  const int exit_code = plindo::RunCli(args, stdout, stderr);
  std::fflush(stdout);
  std::fflush(stderr);
  if (console_code_page != 0) ::SetConsoleOutputCP(console_code_page);
  return exit_code;
}
