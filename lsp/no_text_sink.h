#pragma once

#include <string>

#include "platform/text_sink.h"

namespace plindo {

/// Takes a finished hierarchy and keeps nothing: the editor asks for it when it wants it.
class NoTextSink : public TextSink {
 public:
  bool SetText(const std::string&) override { return true; }
  bool WantsText() const override { return false; }
};

}  // namespace plindo
