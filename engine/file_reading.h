#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/line_ends.h"
#include "platform/file_system.h"

namespace plindo {

/// Reads a file in large pieces; a file that cannot be opened or read raises FileError.
class ChunkReader {
 public:
  ChunkReader(FileSystem& files, const std::string& path);
  /// The next piece of the file, empty at its end.
  std::string_view NextChunk();
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
  std::unique_ptr<InputFile> file_;
  std::unique_ptr<char[]> buffer_;
};

/// Reads a file byte by byte (through ChunkReader's buffer).
class ByteReader {
 public:
  ByteReader(FileSystem& files, const std::string& path) : chunks_(files, path) {}
  bool Get(char& byte);

 private:
  ChunkReader chunks_;
  std::string_view chunk_;
};

/// Reads a source file line by line under one line-end convention. A line is handed out
/// without its line end, valid until the next call; a line end at the very end of the file
/// makes no extra empty line.
class LineReader {
 public:
  LineReader(FileSystem& files, const std::string& path, LineEnds line_ends);
  bool Next(std::string_view& line);
  /// 1-based number of the line returned last.
  long LineNumber() const { return line_number_; }
  /// The bytes that ended the file's first line ("" until one was met).
  const std::string& FirstLineEnd() const { return first_line_end_; }

 private:
  bool Refill();
  /// Position of the first line-end byte at or after `from` in the piece, npos if none.
  std::size_t NextLineEnd(std::size_t from) const;

  ChunkReader chunks_;
  // The bytes that end a line: CR alone where LF is an ordinary character.
  char line_end_a_;
  char line_end_b_;
  std::string_view piece_;  // the part of the file read last
  std::size_t at_ = 0;      // where the next line starts in it
  // One bit per byte of the piece, set at the line-end bytes: found for a whole piece at
  // once, 16 bytes at a time, which costs less than a search started at every line.
  std::vector<uint64_t> line_end_bits_;
  long line_number_ = 0;
  std::string first_line_end_;
  std::string spill_;  // a line that does not lie whole in one piece
};

}  // namespace plindo
