#include "engine/source_lines.h"

#include "engine/reserved_words.h"
#include "engine/tokenizer.h"

namespace plindo {

void ParseSourceLine(std::string_view line, TokenList& lstLine) {
  ParseLine(line, lstLine);
  IndentReservedFirstWord(lstLine);
}

SourceLines::SourceLines(RunContext& ctx, const std::string& path,
                         std::vector<LineReader::LetterPair> watched)
    : ctx_(ctx), path_(path), reader_(ctx.files, path, ctx.line_ends, std::move(watched)) {}

// Lines may have been passed over unread, so the number is counted anew: only a failure
// needs it.
int64_t SourceLines::LineNumber() const {
  LineReader counter(ctx_.files, path_, ctx_.line_ends);
  int64_t number = 0;
  std::string_view line;
  while (counter.Next(line)) {
    ++number;
    if (counter.LineOffset() >= reader_.LineOffset()) break;
  }
  return number;
}

}  // namespace plindo
