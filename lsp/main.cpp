#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <string>
#include <thread>

#include "lsp/server.h"
#include "plindo/version.h"

namespace {

constexpr char kUsage[] =
    "Usage: plindo-lsp [--stdio]\n"
    "A language server for PIC18 assembly over standard input and output (LSP 3.17):\n"
    "definitions, references, call hierarchy, hover, symbols, code lenses, the program\n"
    "hierarchy as an edit, diagnostics and the depth of the return stack.\n"
    "  --stdio    talk over standard input and output (as always)\n"
    "  --help     print this text\n"
    "  --version  print the version\n";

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

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::cout << kUsage;
      return 0;
    }
    if (arg == "--version") {
      std::cout << "plindo-lsp " << plindo::kVersionText << "\n";
      return 0;
    }
    if (arg != "--stdio") {
      std::cerr << "plindo-lsp: unknown option " << arg << "\n" << kUsage;
      return 2;
    }
  }
  std::ios::sync_with_stdio(false);
  // Reading must not flush the output: the analysis thread writes to it under the send lock,
  // which a flush from the reading thread would not take.
  std::cin.tie(nullptr);
  plindo::RealFileSystem disk;
  return plindo::RunServer(std::cin, std::cout, disk, WatchClient);
}
