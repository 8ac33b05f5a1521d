#include "lsp/uri.h"

#include <cctype>
#include <filesystem>

#include "engine/common/text.h"
#include "platform/utf8_path.h"

namespace plindo {
namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool IsUnreserved(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '.' || c == '_' || c == '~' || c == '/';
}

/// True when `path` starts with a drive letter and its colon at `at`.
bool HasDriveAt(const std::string& path, std::size_t at) {
  return path.size() > at + 1 && std::isalpha(static_cast<unsigned char>(path[at])) &&
         path[at + 1] == ':';
}

}  // namespace

std::string PathOfUri(const std::string& uri) {
  const std::string scheme = "file://";
  if (uri.compare(0, scheme.size(), scheme) != 0) return "";
  std::string path;
  for (std::size_t i = scheme.size(); i < uri.size(); ++i) {
    if (uri[i] == '%' && i + 2 < uri.size() && HexValue(uri[i + 1]) >= 0 &&
        HexValue(uri[i + 2]) >= 0) {
      path.push_back(static_cast<char>(HexValue(uri[i + 1]) * 16 + HexValue(uri[i + 2])));
      i += 2;
    } else {
      path.push_back(uri[i]);
    }
  }
  // On Windows a URI's path is "/C:/folder": the drive comes first, and editors differ in
  // its case, which a path compared with the files on disk must not.
  if constexpr (kPathSeparator == '\\') {
    if (path.size() > 1 && path[0] == '/' && HasDriveAt(path, 1)) {
      path.erase(0, 1);
      path[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(path[0])));
    }
  }
  return PlainPath(path);
}

std::string UriOfPath(const std::string& path) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string uri = "file://";
  std::string plain = PlainPath(path);
  if constexpr (kPathSeparator == '\\') {
    for (char& c : plain) {
      if (c == '\\') c = '/';
    }
    if (HasDriveAt(plain, 0)) uri.push_back('/');
  }
  for (const char c : plain) {
    if (IsUnreserved(c)) {
      uri.push_back(c);
    } else {
      const auto byte = static_cast<unsigned char>(c);
      uri += {'%', kHex[byte >> 4], kHex[byte & 15]};
    }
  }
  return uri;
}

std::string PlainPath(const std::string& path) {
  return Utf8FromPath(PathFromUtf8(path).lexically_normal());
}

}  // namespace plindo
