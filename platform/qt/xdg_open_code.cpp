#include "platform/qt/xdg_open_code.h"

#include "platform/shell.h"

namespace plindo {

int ShellCodeOfXdgOpen(int exit_code) {
  switch (exit_code) {
    case 0:
      return kShellOk;
    case 2:  // a file named on the command line does not exist
      return kShellFileNotFound;
    case 3:  // no tool or handler could be found for the target
      return kShellNoAssociation;
    default:
      return kShellAccessDenied;
  }
}

}  // namespace plindo
