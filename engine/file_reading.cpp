#include "engine/file_reading.h"

#include <cstring>

#include "engine/errors.h"

namespace plindo {
namespace {

constexpr std::size_t kChunkSize = 1 << 16;

}  // namespace

ChunkReader::ChunkReader(FileSystem& files, const std::string& path)
    : path_(path), buffer_(std::make_unique_for_overwrite<char[]>(kChunkSize)) {
  std::error_code error;
  file_ = files.OpenForReading(path, error);
  if (!file_ || error) throw FileError(path, "Could not open " + path + ": " + error.message());
}

std::string_view ChunkReader::NextChunk() {
  std::error_code error;
  std::size_t count = file_->Read(buffer_.get(), kChunkSize, error);
  if (error) throw FileError(path_, "Could not read " + path_ + ": " + error.message());
  return std::string_view(buffer_.get(), count);
}

bool ByteReader::Get(char& byte) {
  if (chunk_.empty()) {
    chunk_ = chunks_.NextChunk();
    if (chunk_.empty()) return false;
  }
  byte = chunk_.front();
  chunk_.remove_prefix(1);
  return true;
}

LineReader::LineReader(FileSystem& files, const std::string& path, LineEnds line_ends)
    : chunks_(files, path), line_ends_(line_ends) {}

bool LineReader::Refill() {
  chunk_ = chunks_.NextChunk();
  return !chunk_.empty();
}

const char* LineReader::FindLineEnd(const char* begin, const char* end) const {
  if (line_ends_ == LineEnds::kWindows) {
    return static_cast<const char*>(
        std::memchr(begin, '\r', static_cast<std::size_t>(end - begin)));
  }
  // A CR ends a line too, but only one before the LF can come first: search no further.
  const char* lf =
      static_cast<const char*>(std::memchr(begin, '\n', static_cast<std::size_t>(end - begin)));
  const char* limit = lf == nullptr ? end : lf;
  const void* cr = std::memchr(begin, '\r', static_cast<std::size_t>(limit - begin));
  return cr == nullptr ? lf : static_cast<const char*>(cr);
}

bool LineReader::Next(std::string_view& line) {
  spill_.clear();
  bool spilled = false;
  for (;;) {
    if (chunk_.empty() && !Refill()) {
      if (!spilled) return false;
      ++line_number_;
      line = spill_;
      return true;
    }
    const char* begin = chunk_.data();
    const char* line_end = FindLineEnd(begin, begin + chunk_.size());
    if (line_end == nullptr) {
      spill_.append(chunk_);
      spilled = true;
      chunk_ = {};
      continue;
    }
    const char terminator = *line_end;
    const std::string_view piece(begin, static_cast<std::size_t>(line_end - begin));
    chunk_.remove_prefix(piece.size() + 1);
    // A LF right after the CR belongs to this line end, also when it opens the next piece;
    // reading that piece overwrites this one, so the line is kept aside first.
    const bool peek_next_piece = terminator == '\r' && chunk_.empty();
    if (spilled || peek_next_piece) {
      spill_.append(piece);
      spilled = true;
    }
    if (peek_next_piece) Refill();
    bool cr_lf = false;
    if (terminator == '\r' && !chunk_.empty() && chunk_.front() == '\n') {
      chunk_.remove_prefix(1);
      cr_lf = true;
    }
    if (line_number_ == 0) first_line_end_ = cr_lf ? "\r\n" : std::string(1, terminator);
    ++line_number_;
    line = spilled ? std::string_view(spill_) : piece;
    return true;
  }
}
}  // namespace plindo
