#pragma once

#include <string>
#include <vector>

#include "engine/common/host.h"
#include "platform/text_sink.h"

namespace plindo {

/// A host that records what a run shows.
class FakeHost : public Host {
 public:
  void SetStatus(const std::string& text) override { statuses.push_back(text); }
  void SetBusy(bool busy_now) override { busy = busy_now; }
  std::string CurrentFolder() const override { return folder; }
  void ShowOutcome(const RunResult&, const std::string&) override { ++outcomes_shown; }

  std::vector<std::string> statuses;
  bool busy = false;
  std::string folder;
  int outcomes_shown = 0;
};

/// A text sink that keeps its text, or refuses it.
class MemoryTextSink : public TextSink {
 public:
  bool SetText(const std::string& new_text) override {
    if (refuse) return false;
    text = new_text;
    ++times_set;
    return true;
  }

  std::string text;
  int times_set = 0;
  bool refuse = false;
};

}  // namespace plindo
