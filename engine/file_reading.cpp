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

/// Sets bit i of `bits` for every byte i of `bytes` equal to `a` or `b`.
void MarkBytes(std::string_view bytes, char a, char b, std::vector<uint64_t>& bits) {
  bits.assign((bytes.size() + 63) / 64, 0);
  std::size_t i = 0;
#if defined(__SSE2__)
  const __m128i wanted_a = _mm_set1_epi8(a);
  const __m128i wanted_b = _mm_set1_epi8(b);
  for (; i + 16 <= bytes.size(); i += 16) {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes.data() + i));
    const __m128i hits =
        _mm_or_si128(_mm_cmpeq_epi8(block, wanted_a), _mm_cmpeq_epi8(block, wanted_b));
    const auto mask = static_cast<uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(hits)));
    bits[i / 64] |= mask << (i % 64);
  }
#endif
  for (; i < bytes.size(); ++i) {
    if (bytes[i] == a || bytes[i] == b) bits[i / 64] |= uint64_t{1} << (i % 64);
  }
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
    : chunks_(files, path),
      line_end_a_(line_ends == LineEnds::kWindows ? '\r' : '\n'),
      line_end_b_('\r') {}

bool LineReader::Refill() {
  piece_ = chunks_.NextChunk();
  at_ = 0;
  MarkBytes(piece_, line_end_a_, line_end_b_, line_end_bits_);
  return !piece_.empty();
}

std::size_t LineReader::NextLineEnd(std::size_t from) const {
  std::size_t word = from / 64;
  if (word >= line_end_bits_.size()) return std::string_view::npos;
  uint64_t bits = line_end_bits_[word] & (~uint64_t{0} << (from % 64));
  while (bits == 0) {
    if (++word == line_end_bits_.size()) return std::string_view::npos;
    bits = line_end_bits_[word];
  }
  return word * 64 + static_cast<std::size_t>(std::countr_zero(bits));
}

bool LineReader::Next(std::string_view& line) {
  spill_.clear();
  bool spilled = false;
  for (;;) {
    if (at_ == piece_.size() && !Refill()) {
      if (!spilled) return false;
      ++line_number_;
      line = spill_;
      return true;
    }
    const std::size_t line_end = NextLineEnd(at_);
    if (line_end == std::string_view::npos) {
      spill_.append(piece_.substr(at_));
      spilled = true;
      at_ = piece_.size();
      continue;
    }
    const char terminator = piece_[line_end];
    const std::string_view text = piece_.substr(at_, line_end - at_);
    at_ = line_end + 1;
    // A LF right after the CR belongs to this line end, also when it opens the next piece;
    // reading that piece overwrites this one, so the line is kept aside first.
    const bool peek_next_piece = terminator == '\r' && at_ == piece_.size();
    if (spilled || peek_next_piece) {
      spill_.append(text);
      spilled = true;
    }
    if (peek_next_piece) Refill();
    bool cr_lf = false;
    if (terminator == '\r' && at_ < piece_.size() && piece_[at_] == '\n') {
      ++at_;
      cr_lf = true;
    }
    if (line_number_ == 0) first_line_end_ = cr_lf ? "\r\n" : std::string(1, terminator);
    ++line_number_;
    line = spilled ? std::string_view(spill_) : text;
    return true;
  }
}

}  // namespace plindo
