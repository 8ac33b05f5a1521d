#include <iostream>
#include <string>

#include "lsp/server.h"
#include "lsp/server_process.h"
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
  plindo::UseBinaryStreams();
  std::ios::sync_with_stdio(false);
  // Reading must not flush the output: the analysis thread writes to it under the send lock,
  // which a flush from the reading thread would not take.
  std::cin.tie(nullptr);
  plindo::RealFileSystem disk;
  return plindo::RunServer(std::cin, std::cout, disk, plindo::WatchClient);
}
