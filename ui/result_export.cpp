#include "ui/result_export.h"

#include <QFileInfo>
#include <QSaveFile>

namespace plindo {

const ExportType& ExportTypeOf(const QString& filter) {
  for (const ExportType& type : kExportTypes) {
    if (filter == QLatin1String(type.filter)) return type;
  }
  return kExportTypes.front();
}

QString WithSuffix(const QString& path, const ExportType& type) {
  if (!QFileInfo(path).suffix().isEmpty()) return path;
  return path + QLatin1Char('.') + QLatin1String(type.suffix);
}

QString SaveWhole(const QString& path, const QByteArray& bytes) {
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return file.errorString();
  // A failed write makes the commit fail too, and the new content is thrown away.
  file.write(bytes);
  return file.commit() ? QString() : file.errorString();
}

}  // namespace plindo
