/*
 * Runs the CLI binary through the shell with its output and error redirected to files in a
 * temporary folder, then reads both files back.
 */
#include "tests/support/cli_runner.h"

#include <sys/wait.h>

#include <cstdlib>

#include "tests/support/temp_folder.h"

namespace plindo {

CliRun RunCliBinary(const std::string& arguments) {
  TempFolder capture;
  std::string command = std::string(PLINDO_CLI_PATH) + " " + arguments + " >" + (capture / "out") +
                        " 2>" + (capture / "err");
  int status = std::system(command.c_str());
  CliRun run;
  // A run that did not end with a normal exit, such as one ended by a signal, reports -1.
  run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.out = capture.Read("out");
  run.err = capture.Read("err");
  return run;
}

}  // namespace plindo
