#pragma once

#include <string>

#include "engine/file_reading.h"
#include "engine/run_context.h"

namespace plindo {

/// Splits a source line into lstLine as every pass reads source text; the list keeps its own
/// copy of the line, so the tokens outlive the read buffer.
void ParseSourceLine(std::string_view line, TokenList& lstLine);

/// False when token 1 of the line, as ParseSourceLine gives it, is certainly not a word that
/// `wanted` accepts; found without splitting the line, so that passes that look at a few
/// directives only can skip every other line. Token 1 is the first word of an indented line
/// and the first or second word of any other.
bool MayHaveMnemonic(std::string_view line, bool (*wanted)(std::string_view word));

/// Reads a source file line by line; Next leaves each line's tokens in lstLine.
class SourceLines {
 public:
  SourceLines(RunContext& ctx, const std::string& path);
  /// Reads the next line and tokenizes it.
  bool Next() { return ReadLine() && (Tokenize(), true); }
  /// Reads the next line only.
  bool ReadLine() { return reader_.Next(line_); }
  void Tokenize() { ParseSourceLine(line_, ctx_.state.lstLine); }
  /// The line as read, before tokenizing.
  std::string_view Raw() const { return line_; }
  /// "path:line" of the line read last, for messages.
  std::string Where() const;

 private:
  RunContext& ctx_;
  std::string path_;
  LineReader reader_;
  std::string_view line_;
};

}  // namespace plindo
