#pragma once

#include <string>

namespace plindo {

/// The path of a file: URI, percent escapes decoded; "" for any other scheme.
std::string PathOfUri(const std::string& uri);

/// The file: URI of an absolute path.
std::string UriOfPath(const std::string& path);

/// A path in one form for comparisons: "." and ".." parts and doubled separators gone.
std::string PlainPath(const std::string& path);

}  // namespace plindo
