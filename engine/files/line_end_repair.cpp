#include "engine/files/line_end_repair.h"

#include "engine/common/file_reading.h"
#include "engine/files/file_rewrite.h"

namespace plindo {
namespace {

constexpr char kCr = '\r';
constexpr char kLf = '\n';

/// CR CR LF becomes CR LF. A triple that does not match is copied whole and not looked at
/// again from its second or third byte.
void RepairCrCrLf(ByteReader& in, BufferedWriter& out) {
  char b0, b1, b2;
  while (in.Get(b0)) {
    if (b0 != kCr || !in.Get(b1)) {
      out.Put(b0);
      continue;
    }
    if (!in.Get(b2)) {
      out.Put(b0);
      out.Put(b1);
      continue;
    }
    if (b1 == kCr && b2 == kLf) {
      out.Put(kCr);
      out.Put(kLf);
    } else {
      out.Put(b0);
      out.Put(b1);
      out.Put(b2);
    }
  }
}

}  // namespace

int CheckLineEnds(FileSystem& files, const std::string& path) {
  ByteReader in(files, path);
  char byte;
  while (in.Get(byte)) {
    if (byte == kLf) return 0;
    if (byte != kCr) continue;
    if (!in.Get(byte) || byte != kCr) return 0;
    return in.Get(byte) && byte == kLf ? 2 : 0;
  }
  return 0;
}

std::string FixLineEnds(FileSystem& files, const std::string& path, int mode) {
  if (mode != 2) return "";
  return RewriteFile(files, path, [&](BufferedWriter& out) {
    ByteReader in(files, path);
    RepairCrCrLf(in, out);
  });
}

}  // namespace plindo
