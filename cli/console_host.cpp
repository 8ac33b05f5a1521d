#include "cli/console_host.h"

namespace plindo {

void ConsoleHost::SetStatus(const std::string& text) {
  if (!verbose_) return;
  std::fwrite(text.data(), 1, text.size(), err_);
  std::fputc('\n', err_);
  std::fflush(err_);
}

bool StreamClipboard::SetText(const std::string& text) {
  return std::fwrite(text.data(), 1, text.size(), out_) == text.size() && std::fflush(out_) == 0;
}

}  // namespace plindo
