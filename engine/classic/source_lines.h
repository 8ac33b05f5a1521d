#pragma once

#include <string>

#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/common/file_reading.h"
#include "engine/common/include_files.h"
#include "engine/common/picas_lines.h"
#include "engine/common/run_context.h"
#include "engine/common/text.h"
#include "engine/common/tokenizer.h"
#include "engine/common/working_list.h"

namespace plindo {

/// Splits a source line into lstLine as every pass reads source text. The tokens are views
/// into `line`.
void ParseSourceLine(std::string_view line, TokenList& lstLine);

/// False when token 1 of the line, as ParseSourceLine gives it, is certainly not a word that
/// `wanted` accepts; found without splitting the line, so that passes that look at a few
/// directives only can skip every other line. Token 1 is the first word of an indented line
/// and the first or second word of any other.
template <typename Wanted>
bool MayHaveMnemonic(std::string_view line, Wanted wanted);

/// Calls `read` with the position and path of every queued file, in queue order, after
/// showing the pass's progress text for it: "  " + ctx.sFName + `text` + " (" + bare name +
/// ")".
/// The count is read afresh for every file, so files queued meanwhile are read in the same
/// pass.
template <typename Read>
void ForEachQueuedFile(const RunContext& ctx, const WorkingList& lstFiles, std::string_view text,
                       Read read) {
  for (int32_t i = 0; i < lstFiles.Count(); ++i) {
    const std::string path = lstFiles.Entry(i);
    ctx.Status(text, " (", BareName(path), ")");
    read(i, path);
  }
}

/// Reads a source file line by line; Next leaves each line's tokens in Tokens(), valid until
/// the next line is read.
class SourceLines {
 public:
  /// `watched`: the letter pairs ReadWatchedLine looks for (see LineReader).
  SourceLines(RunContext& ctx, const std::string& path,
              std::vector<LineReader::LetterPair> watched = {});
  /// A failure that ends the reading leaves the file and line in the context.
  ~SourceLines();
  SourceLines(const SourceLines&) = delete;
  SourceLines& operator=(const SourceLines&) = delete;
  /// Reads the next line and tokenizes it.
  bool Next() { return ReadLine() && (Tokenize(), true); }
  /// Reads the next line only.
  bool ReadLine() { return reader_ ? reader_->Next(line_) : NextPreprocessed(); }
  /// Reads the next line that holds a watched letter pair, passing over the others (a pic-as
  /// file's lines are all read, as the preprocessor changes them).
  bool ReadWatchedLine() { return reader_ ? reader_->NextWatched(line_) : NextPreprocessed(); }
  void Tokenize() { ParseSourceLine(line_, tokens_); }
  /// The tokens of the line tokenized last.
  const TokenList& Tokens() const { return tokens_; }
  /// The line as read, before tokenizing (of a pic-as file: as the engine reads it).
  std::string_view Raw() const { return line_; }
  /// The line as the file writes it, comments and all.
  std::string_view Written() const { return reader_ ? line_ : written_; }
  const std::string& Path() const { return path_; }
  /// The number of the line read last, counting from 1, for messages.
  int64_t LineNumber() const;

 private:
  /// The next line of a pic-as file: kept from an earlier reading, or preprocessed and kept.
  bool NextPreprocessed();
  void ReadIncludeDefinitions(std::string_view operand, const std::string& including);

  RunContext& ctx_;
  std::string path_;
  std::optional<LineReader> reader_;  // an MPASM file's
  std::unique_ptr<PicAsState> picas_state_;
  std::optional<PicAsLines> picas_;  // a pic-as file's, when no reading of it is kept
  /// The lines read so far, kept in the run's context once the reading reaches the end.
  std::unique_ptr<PreprocessedFile> reading_;
  const PreprocessedFile* kept_ = nullptr;  // an earlier reading's lines, handed out again
  std::size_t next_kept_ = 0;
  std::string_view written_;
  uint64_t offset_ = 0;  // where the pic-as line read last starts
  std::unique_ptr<FolderListings> listings_;
  std::vector<std::string> open_includes_;  // read for their definitions, the outermost first
  /// What each include read for its definitions changed, by resolved path: a file included
  /// again is not read again.
  std::unordered_map<std::string, std::vector<PicAsChange>> include_changes_;
  std::string_view line_;
  TokenList tokens_;
  int uncaught_at_start_;
};

/// The word at `at` or after the separators there, "" at the comment or the end; `at` moves
/// past it.
inline std::string_view WordFrom(std::string_view line, std::size_t& at) {
  while (at < line.size() && IsSeparator(line[at])) ++at;
  const std::size_t start = at;
  while (at < line.size() && !IsSeparator(line[at]) && line[at] != ';') ++at;
  return line.substr(start, at - start);
}

template <typename Wanted>
bool MayHaveMnemonic(std::string_view line, Wanted wanted) {
  std::size_t at = 0;
  const bool indented = !line.empty() && IsSeparator(line.front());
  const std::string_view first = WordFrom(line, at);
  if (wanted(first)) return true;
  return !indented && !first.empty() && wanted(WordFrom(line, at));
}

}  // namespace plindo
