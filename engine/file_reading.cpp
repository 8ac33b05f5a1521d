#include "engine/file_reading.h"

#include <cstring>

#include "engine/errors.h"

namespace plindo {
namespace {

constexpr std::size_t kChunkSize = 1 << 16;

}  // namespace

ChunkReader::ChunkReader(FileSystem& files, const std::string& path)
    : path_(path), buffer_(kChunkSize) {
  std::error_code error;
  file_ = files.OpenForReading(path, error);
  if (!file_ || error) throw FileError(path, "Could not open " + path + ": " + error.message());
}

std::string_view ChunkReader::NextChunk() {
  std::error_code error;
  std::size_t count = file_->Read(buffer_.data(), buffer_.size(), error);
  if (error) throw FileError(path_, "Could not read " + path_ + ": " + error.message());
  return std::string_view(buffer_.data(), count);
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
  std::size_t size = static_cast<std::size_t>(end - begin);
  const void* cr = std::memchr(begin, '\r', size);
  if (line_ends_ == LineEnds::kWindows) return static_cast<const char*>(cr);
  const char* lf = static_cast<const char*>(std::memchr(begin, '\n', size));
  if (cr == nullptr) return lf;
  if (lf == nullptr) return static_cast<const char*>(cr);
  return std::min(static_cast<const char*>(cr), lf);
}

bool LineReader::Next(std::string& line) {
  line.clear();
  bool started = false;
  for (;;) {
    if (chunk_.empty() && !Refill()) {
      if (started) ++line_number_;
      return started;
    }
    started = true;
    const char* begin = chunk_.data();
    const char* end = begin + chunk_.size();
    const char* line_end = FindLineEnd(begin, end);
    if (line_end == nullptr) {
      line.append(begin, end);
      chunk_ = {};
      continue;
    }
    line.append(begin, line_end);
    chunk_.remove_prefix(static_cast<std::size_t>(line_end - begin) + 1);
    std::string ending(1, *line_end);
    if (*line_end == '\r') {
      // A LF right after the CR belongs to this line end, also when it opens the next piece.
      if (chunk_.empty()) Refill();
      if (!chunk_.empty() && chunk_.front() == '\n') {
        chunk_.remove_prefix(1);
        ending += '\n';
      }
    }
    if (line_number_ == 0) first_line_end_ = ending;
    ++line_number_;
    return true;
  }
}

}  // namespace plindo
