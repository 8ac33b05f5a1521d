#pragma once

#include <cstdio>
#include <string>

#include "engine/common/host.h"
#include "platform/text_sink.h"

namespace plindo {

/// The command line as the front end of a run: progress on stderr when asked for.
class ConsoleHost : public Host {
 public:
  ConsoleHost(std::FILE* err, bool verbose, std::string folder, std::string main_label)
      : err_(err),
        verbose_(verbose),
        folder_(std::move(folder)),
        main_label_(std::move(main_label)) {}

  void SetStatus(const std::string& text) override;
  bool ShowsProgress() const override { return verbose_; }
  void SetBusy(bool) override {}
  std::string CurrentFolder() const override { return folder_; }
  /// With --verbose the outcome ends the progress texts; otherwise only trouble is told.
  void ShowOutcome(const RunResult& result, const std::string& file_name) override;

 private:
  std::string BackupShown(const std::string& backup) const;
  void ExplainMainNotFound(const RunResult& result);

  std::FILE* err_;
  bool verbose_;
  std::string folder_;
  std::string main_label_;
};

/// Standard output stands in for the clipboard: the text goes there byte for byte.
class StreamTextSink : public TextSink {
 public:
  explicit StreamTextSink(std::FILE* out) : out_(out) {}
  bool SetText(const std::string& text) override;

 private:
  std::FILE* out_;
};

}  // namespace plindo
