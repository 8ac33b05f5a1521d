#pragma once

#include "platform/text_sink.h"

namespace plindo {

/// The system clipboard, through Qt; needs a running QGuiApplication.
class QtClipboard : public TextSink {
 public:
  /// Places the bytes as Latin-1 text and reads them back, since Qt reports no refusal.
  bool SetText(const std::string& text) override;
};

}  // namespace plindo
