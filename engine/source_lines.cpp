#include "engine/source_lines.h"

#include "engine/reserved_words.h"
#include "engine/tokenizer.h"

namespace plindo {

void ParseSourceLine(std::string_view line, TokenList& lstLine) {
  ParseLine(line, lstLine);
  IndentReservedFirstWord(lstLine);
}

SourceLines::SourceLines(RunContext& ctx, const std::string& path)
    : ctx_(ctx), path_(path), reader_(ctx.files, path, ctx.line_ends) {}

std::string SourceLines::Where() const {
  return path_ + ":" + std::to_string(reader_.LineNumber());
}

}  // namespace plindo
