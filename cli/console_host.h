#pragma once

#include <cstdio>
#include <string>

#include "engine/host.h"
#include "platform/clipboard.h"

namespace plindo {

/// The command line as the front end of a run: progress on stderr when asked for.
class ConsoleHost : public Host {
 public:
  ConsoleHost(std::FILE* err, bool verbose, bool auto_update, std::string folder)
      : err_(err), verbose_(verbose), auto_update_(auto_update), folder_(std::move(folder)) {}

  void SetStatus(const std::string& text) override;
  bool ShowsProgress() const override { return verbose_; }
  void SetBusy(bool) override {}
  bool AutoUpdate() const override { return auto_update_; }
  std::string CurrentFolder() const override { return folder_; }

 private:
  std::FILE* err_;
  bool verbose_;
  bool auto_update_;
  std::string folder_;
};

/// Standard output stands in for the clipboard: the text goes there byte for byte.
class StreamClipboard : public Clipboard {
 public:
  explicit StreamClipboard(std::FILE* out) : out_(out) {}
  bool SetText(const std::string& text) override;

 private:
  std::FILE* out_;
};

}  // namespace plindo
