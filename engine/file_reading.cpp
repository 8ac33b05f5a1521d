#include "engine/file_reading.h"

#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/errors.h"

namespace plindo {
namespace {

constexpr std::size_t kChunkSize = 1 << 16;

/// The first byte in [begin, end) equal to `a` or `b`. Lines are short, and a library search
/// for one byte, run twice, costs more to start than to run; this tests 16 bytes at a time.
const char* FindEither(const char* begin, const char* end, char a, char b) {
  const char* p = begin;
#if defined(__SSE2__)
  const __m128i wanted_a = _mm_set1_epi8(a);
  const __m128i wanted_b = _mm_set1_epi8(b);
  for (; end - p >= 16; p += 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i hits =
        _mm_or_si128(_mm_cmpeq_epi8(bytes, wanted_a), _mm_cmpeq_epi8(bytes, wanted_b));
    if (const int mask = _mm_movemask_epi8(hits); mask != 0)
      return p + std::countr_zero(static_cast<unsigned>(mask));
  }
#endif
  for (; p != end; ++p) {
    if (*p == a || *p == b) return p;
  }
  return nullptr;
}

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
  return line_ends_ == LineEnds::kWindows ? FindEither(begin, end, '\r', '\r')
                                          : FindEither(begin, end, '\n', '\r');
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
