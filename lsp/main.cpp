#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <thread>

#include "lsp/server.h"

namespace {

/// Ends the server once the editor's process is gone, as an editor that dies sends no exit.
void WatchClient(int64_t process) {
  std::thread([process] {
    while (kill(static_cast<pid_t>(process), 0) == 0 || errno == EPERM) {
      std::this_thread::sleep_for(std::chrono::seconds(1));
    }
    std::_Exit(1);
  }).detach();
}

}  // namespace

int main() {
  std::ios::sync_with_stdio(false);
  plindo::RealFileSystem disk;
  return plindo::RunServer(std::cin, std::cout, disk, WatchClient);
}
