#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <thread>

#include "lsp/server_process.h"

namespace plindo {

void WatchClient(int64_t process) {
  HANDLE editor = ::OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(process));
  if (editor == nullptr) {
    // No such process: the editor is gone already. One that may not be opened is left be,
    // as the server cannot tell when it ends.
    if (::GetLastError() == ERROR_INVALID_PARAMETER) std::_Exit(1);
    return;
  }
  std::thread([editor] {
    ::WaitForSingleObject(editor, INFINITE);
    std::_Exit(1);
  }).detach();
}

void UseBinaryStreams() {
  // The C runtime would otherwise add a CR before every LF of a message and drop CRs read.
  _setmode(_fileno(stdin), _O_BINARY);
  _setmode(_fileno(stdout), _O_BINARY);
}

}  // namespace plindo
