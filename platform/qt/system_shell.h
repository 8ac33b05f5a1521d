#pragma once

#include "platform/shell.h"

namespace plindo {

/// The machine's own shell: the Windows shell calls, or xdg-open and its friends elsewhere.
class SystemShell : public Shell {
 public:
  int Open(const std::string& target) override;
  std::string FindBrowser(int& code) override;
  void StartDetached(const std::string& program, const std::string& argument) override;
  bool Start(const std::string& program, const std::vector<std::string>& arguments) override;
};

}  // namespace plindo
