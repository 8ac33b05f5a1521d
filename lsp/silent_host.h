#pragma once

#include <string>

#include "engine/common/host.h"
#include "platform/clipboard.h"

namespace plindo {

/// The server's side of a run: the editor shows results, not progress.
class SilentHost : public Host {
 public:
  explicit SilentHost(std::string folder) : folder_(std::move(folder)) {}
  void SetStatus(const std::string&) override {}
  bool ShowsProgress() const override { return false; }
  void SetBusy(bool) override {}
  std::string CurrentFolder() const override { return folder_; }
  void ShowOutcome(const RunResult&, const std::string&) override {}

 private:
  std::string folder_;
};

/// Takes a finished hierarchy and keeps nothing: the editor asks for it when it wants it.
class NoClipboard : public Clipboard {
 public:
  bool SetText(const std::string&) override { return true; }
};

}  // namespace plindo
