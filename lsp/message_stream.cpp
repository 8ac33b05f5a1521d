#include "lsp/message_stream.h"

#include <algorithm>
#include <charconv>
#include <istream>
#include <ostream>

#include "engine/common/text.h"

namespace plindo {
namespace {

// A body larger than this is no editor's message; reading it would only exhaust memory.
constexpr std::size_t kMaxBody = std::size_t{1} << 30;
// Header lines are a name and a number; a longer one is read past without being kept.
constexpr std::size_t kMaxHeaderLine = 1024;

/// Reads a line up to LF; false at the end of the stream before any byte. A line longer than
/// kMaxHeaderLine comes back cut there, with `too_long` set.
bool ReadHeaderLine(std::istream& in, std::string& line, bool& too_long) {
  line.clear();
  too_long = false;
  bool any = false;
  for (int c; (c = in.get()) != std::char_traits<char>::eof();) {
    any = true;
    if (c == '\n') return true;
    if (line.size() < kMaxHeaderLine) {
      line.push_back(static_cast<char>(c));
    } else {
      too_long = true;
    }
  }
  return any;
}

}  // namespace

ReadStatus ReadMessage(std::istream& in, std::string& body) {
  std::string line;
  std::size_t length = 0;
  bool has_length = false;
  bool any_line = false;
  bool too_long = false;      // the line read last
  bool any_too_long = false;  // any line of the header
  while (ReadHeaderLine(in, line, too_long)) {
    any_line = true;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) break;
    any_too_long = any_too_long || too_long;
    if (too_long) continue;
    const std::size_t colon = line.find(':');
    if (colon == std::string::npos) continue;
    if (ToLowerAscii(line.substr(0, colon)) != "content-length") continue;
    std::string value = line.substr(colon + 1);
    value.erase(0, value.find_first_not_of(' '));
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), length);
    has_length = error == std::errc() && end == value.data() + value.size() && length <= kMaxBody;
  }
  if (!any_line || (in.eof() && !has_length)) return ReadStatus::kEnd;
  if (!has_length) return ReadStatus::kBadHeader;
  // Read in pieces, so that a header that names more bytes than ever come costs no memory.
  body.clear();
  char piece[65536];
  while (body.size() < length) {
    in.read(piece, static_cast<std::streamsize>(std::min(sizeof piece, length - body.size())));
    if (in.gcount() <= 0) return ReadStatus::kEnd;
    body.append(piece, static_cast<std::size_t>(in.gcount()));
  }
  // The body of a message with an overlong header is read past too.
  return any_too_long ? ReadStatus::kBadHeader : ReadStatus::kMessage;
}

bool NestsDeeperThan(std::string_view text, int limit) {
  int depth = 0;
  bool in_string = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (in_string) {
      if (c == '\\') {
        ++i;
      } else if (c == '"') {
        in_string = false;
      }
    } else if (c == '"') {
      in_string = true;
    } else if (c == '[' || c == '{') {
      if (++depth > limit) return true;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return false;
}

void WriteMessage(std::ostream& out, const nlohmann::json& message) {
  const std::string body = message.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  // One write of the whole frame, so that the header never leaves without its body.
  const std::string frame = "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
  out.write(frame.data(), static_cast<std::streamsize>(frame.size()));
  out.flush();
}

}  // namespace plindo
