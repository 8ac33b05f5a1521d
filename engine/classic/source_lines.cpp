#include "engine/classic/source_lines.h"

#include <algorithm>
#include <exception>

#include "engine/common/errors.h"
#include "engine/common/file_dialects.h"
#include "engine/common/include_files.h"
#include "engine/common/reserved_words.h"
#include "engine/common/tokenizer.h"

namespace plindo {

void ParseSourceLine(std::string_view line, TokenList& lstLine) {
  ParseLine(line, lstLine);
  IndentReservedFirstWord(lstLine);
}

SourceLines::SourceLines(RunContext& ctx, const std::string& path,
                         std::vector<LineReader::LetterPair> watched)
    : ctx_(ctx), path_(path), uncaught_at_start_(std::uncaught_exceptions()) {
  if (DialectOf(ctx, path) == Dialect::kPicAs) {
    if (auto kept = ctx.preprocessed.find(path); kept != ctx.preprocessed.end()) {
      kept_ = &kept->second;
      return;
    }
    reading_ = std::make_unique<PreprocessedFile>();
    picas_state_ = std::make_unique<PicAsState>(StartPicAsState(ctx.settings));
    picas_state_->read_include = [this](std::string_view operand, const std::string& including) {
      ReadIncludeDefinitions(operand, including);
    };
    picas_.emplace(ctx.files, path, *picas_state_);
  } else {
    reader_.emplace(ctx.files, path, std::move(watched));
  }
}

bool SourceLines::NextPreprocessed() {
  if (kept_) {
    if (next_kept_ >= kept_->Count()) return false;
    const PreprocessedFile::Line& line = kept_->At(next_kept_++);
    line_ = kept_->Text(line);
    written_ = kept_->Written(line);
    offset_ = line.offset;
    return true;
  }
  if (!picas_->Next(line_)) {
    if (reading_) ctx_.preprocessed.emplace(path_, std::move(*reading_));
    reading_.reset();
    return false;
  }
  written_ = picas_->Written();
  offset_ = picas_->LineOffset();
  if (reading_) reading_->Add(line_, written_, offset_);
  return true;
}

// Each pass reads an include file after the file that includes it; what its #define lines
// give holds after the #include all the same, so they are read at the #include first.
void SourceLines::ReadIncludeDefinitions(std::string_view operand, const std::string& including) {
  constexpr int kMaxIncludeDepth = 16;
  PicAsState& state = *picas_state_;
  if (state.include_depth >= kMaxIncludeDepth) return;
  if (!listings_) listings_ = std::make_unique<FolderListings>(ctx_.files);
  const std::string name = CleanIncludeOperand(std::string(operand));
  if (name.empty()) return;
  const ResolvedInclude resolved = ResolveInclude(ctx_, *listings_, name, including);
  if (resolved.path.empty() || resolved.path == path_ ||
      std::find(open_includes_.begin(), open_includes_.end(), resolved.path) !=
          open_includes_.end()) {
    return;
  }
  if (auto known = include_changes_.find(resolved.path); known != include_changes_.end()) {
    ApplyPicAsChanges(known->second, state);
    return;
  }
  std::vector<PicAsChange> changes;
  state.recordings.push_back(&changes);
  open_includes_.push_back(resolved.path);
  ++state.include_depth;
  try {
    PicAsLines(ctx_.files, resolved.path, state).ReadDefinitions();
  } catch (const PlindoError&) {
    // The pass tells of an include it cannot read when it reads it in its turn.
  }
  --state.include_depth;
  open_includes_.pop_back();
  state.recordings.pop_back();
  include_changes_.emplace(resolved.path, std::move(changes));
}

SourceLines::~SourceLines() {
  if (std::uncaught_exceptions() <= uncaught_at_start_ || !ctx_.failed_in.empty()) return;
  ctx_.failed_in = path_;
  try {
    ctx_.failed_at = LineNumber();
  } catch (...) {
    // The file cannot be read again: the message names the file alone.
  }
}

// Lines may have been passed over unread, so the number is counted anew: only a failure
// needs it.
int64_t SourceLines::LineNumber() const {
  LineReader counter(ctx_.files, path_);
  int64_t number = 0;
  std::string_view line;
  while (counter.Next(line)) {
    ++number;
    if (counter.LineOffset() >= (reader_ ? reader_->LineOffset() : offset_)) break;
  }
  return number;
}

}  // namespace plindo
