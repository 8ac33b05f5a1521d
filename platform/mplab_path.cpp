#include "platform/mplab_path.h"

#include <algorithm>
#include <cctype>

namespace plindo {
namespace {

std::size_t FindIgnoringCase(const std::string& text, const std::string& needle) {
  auto it = std::search(
      text.begin(), text.end(), needle.begin(), needle.end(),
      [](unsigned char a, unsigned char b) { return std::tolower(a) == std::tolower(b); });
  return it == text.end() ? std::string::npos : static_cast<std::size_t>(it - text.begin());
}

}  // namespace

std::string FolderFromUninstallCommand(const std::string& command) {
  if (command.empty()) return "";
  // Without ".exe" the first four characters are dropped; nothing relies on that result.
  std::size_t exe = FindIgnoringCase(command, ".exe");
  std::size_t start = exe == std::string::npos ? 4 : exe + 5;
  std::string rest = start < command.size() ? command.substr(start) : "";
  std::size_t log = FindIgnoringCase(rest, "install.log");
  return log == std::string::npos ? "" : rest.substr(0, log);
}

}  // namespace plindo
