#pragma once

#include <iosfwd>
#include <string>

#include <nlohmann/json.hpp>

namespace plindo {

enum class ReadStatus { kMessage, kEnd, kBadHeader };

/// Reads one message of the base protocol: header lines ("Content-Length: 42"), an empty
/// line, then that many bytes of body. kBadHeader when the header names no length; the
/// stream is then at the byte after the empty line.
ReadStatus ReadMessage(std::istream& in, std::string& body);

/// Writes `message` with its header and flushes it.
void WriteMessage(std::ostream& out, const nlohmann::json& message);

}  // namespace plindo
