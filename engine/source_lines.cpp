#include "engine/source_lines.h"

#include "engine/reserved_words.h"
#include "engine/tokenizer.h"

namespace plindo {

void ParseSourceLine(std::string_view line, WorkingList& lstLine) {
  ParseLine(line, lstLine);
  IndentReservedFirstWord(lstLine);
}

SourceLines::SourceLines(RunContext& ctx, const std::string& path)
    : ctx_(ctx), path_(path), reader_(ctx.files, path, ctx.line_ends) {}

bool SourceLines::Next() {
  if (!reader_.Next(line_)) return false;
  ParseSourceLine(line_, ctx_.state.lstLine);
  return true;
}

std::string SourceLines::Where() const {
  return path_ + ":" + std::to_string(reader_.LineNumber());
}

}  // namespace plindo
