#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "lsp/server_process.h"

namespace plindo {

// POSIX has no handle to wait on for a process that is not a child: it is asked each second.
void WatchClient(int64_t process) {
  std::thread([process] {
    while (kill(static_cast<pid_t>(process), 0) == 0 || errno == EPERM) {
      std::this_thread::sleep_for(std::chrono::seconds(1));
    }
    std::_Exit(1);
  }).detach();
}

void UseBinaryStreams() {}

}  // namespace plindo
