#pragma once

#include <string>

#include "engine/common/host.h"

namespace plindo {

/// A host that shows nothing and resolves includes in a given folder: for runs whose
/// results a front end reads from the result alone.
class QuietHost : public Host {
 public:
  explicit QuietHost(std::string folder) : folder_(std::move(folder)) {}
  void SetStatus(const std::string&) override {}
  bool ShowsProgress() const override { return false; }
  void SetBusy(bool) override {}
  std::string CurrentFolder() const override { return folder_; }
  void ShowOutcome(const RunResult&, const std::string&) override {}

 private:
  std::string folder_;
};

}  // namespace plindo
