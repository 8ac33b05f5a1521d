#pragma once

#include <string>

#include "engine/file_reading.h"
#include "engine/run_context.h"

namespace plindo {

/// Splits a source line into lstLine as every pass reads source text.
void ParseSourceLine(std::string_view line, WorkingList& lstLine);

/// Reads a source file line by line and leaves each line's tokens in lstLine.
class SourceLines {
 public:
  SourceLines(RunContext& ctx, const std::string& path);
  bool Next();
  /// The line as read, before tokenizing.
  const std::string& Raw() const { return line_; }
  /// "path:line" of the line read last, for messages.
  std::string Where() const;

 private:
  RunContext& ctx_;
  std::string path_;
  LineReader reader_;
  std::string line_;
};

}  // namespace plindo
