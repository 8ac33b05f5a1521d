/*
 * Converts paths between engine bytes and Qt text, and shortens them below a folder for display.
 */
#include "ui/shown_path.h"

#include <QDir>
#include <QFile>

#include "engine/common/text.h"

namespace plindo {

QString PathText(const std::string& path) {
  return QFile::decodeName(QByteArray::fromStdString(path));
}

std::string PathBytes(const QString& path) {
  return QFile::encodeName(QDir::toNativeSeparators(path)).toStdString();
}

QString ShownPath(const std::string& file, const std::string& folder) {
  // Below means the folder, then a separator: with separator '/' and folder "/a/b", "/a/b/c.x"
  // shows "c.x", while "/a/bc.x" stays whole.
  const bool below = !folder.empty() && file.size() > folder.size() &&
                     file.compare(0, folder.size(), folder) == 0 &&
                     file[folder.size()] == kPathSeparator;
  return PathText(below ? file.substr(folder.size() + 1) : file);
}

}  // namespace plindo
