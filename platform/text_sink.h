#pragma once

#include <string>

namespace plindo {

/// Where a finished hierarchy goes when it is not written into the source file: the
/// clipboard in the window, standard output on the command line.
class TextSink {
 public:
  virtual ~TextSink() = default;
  /// Places plain text; false when the system refused it.
  virtual bool SetText(const std::string& text) = 0;
  /// False where the text would be thrown away, so that it is not made at all.
  virtual bool WantsText() const { return true; }
};

}  // namespace plindo
