#include "engine/source_lines.h"

#include "engine/reserved_words.h"
#include "engine/tokenizer.h"

namespace plindo {

void ParseSourceLine(std::string_view line, TokenList& lstLine) {
  ParseLine(lstLine.Hold(line), lstLine);
  IndentReservedFirstWord(lstLine);
}

namespace {

/// The word that starts at `at` or after the separators there; "" at the comment or the end.
std::string_view WordFrom(std::string_view line, std::size_t& at) {
  while (at < line.size() && IsSeparator(line[at])) ++at;
  const std::size_t start = at;
  while (at < line.size() && !IsSeparator(line[at]) && line[at] != ';') ++at;
  return line.substr(start, at - start);
}

}  // namespace

bool MayHaveMnemonic(std::string_view line, bool (*wanted)(std::string_view word)) {
  std::size_t at = 0;
  const bool indented = !line.empty() && IsSeparator(line.front());
  const std::string_view first = WordFrom(line, at);
  if (wanted(first)) return true;
  return !indented && !first.empty() && wanted(WordFrom(line, at));
}

SourceLines::SourceLines(RunContext& ctx, const std::string& path)
    : ctx_(ctx), path_(path), reader_(ctx.files, path, ctx.line_ends) {}

std::string SourceLines::Where() const {
  return path_ + ":" + std::to_string(reader_.LineNumber());
}

}  // namespace plindo
