#pragma once

namespace plindo {

/// The shell result code that stands for an exit code of xdg-open.
int ShellCodeOfXdgOpen(int exit_code);

}  // namespace plindo
