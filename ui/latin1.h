#pragma once

#include <QString>
#include <string>

namespace plindo {

/// The engine's texts are bytes, one character each; Latin-1 maps them to Qt's text and back
/// (a character outside Latin-1 becomes "?").
inline QString FromLatin1(const std::string& bytes) {
  return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

inline std::string ToLatin1(const QString& text) { return text.toLatin1().toStdString(); }

}  // namespace plindo
