#pragma once

#include <QString>
#include <string>

namespace plindo {

/// A path from the engine, in the system's encoding, as Qt's text.
QString PathText(const std::string& path);

/// A path as the file system takes it: native separators, in the system's own encoding.
std::string PathBytes(const QString& path);

/// A path from the engine (bytes in the system's encoding) as the window shows it: relative
/// to `folder` where it lies below it, else whole.
QString ShownPath(const std::string& file, const std::string& folder);

}  // namespace plindo
