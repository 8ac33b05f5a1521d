#include <cstdio>
#include <string>
#include <vector>

#include "cli/cli_app.h"

#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#endif

int main(int argc, char** argv) {
#if defined(_WIN32)
  // The hierarchy text carries its own line ends; stdout must not add CRs.
  _setmode(_fileno(stdout), _O_BINARY);
#endif
  std::vector<std::string> args(argv + 1, argv + argc);
  return plindo::RunCli(args, stdout, stderr);
}
