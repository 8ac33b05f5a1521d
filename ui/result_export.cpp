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

const ExportType* ExportTypeOfName(const QString& path) {
  const QString suffix = QFileInfo(path).suffix();
  if (suffix.isEmpty()) return nullptr;
  const QString pattern = QStringLiteral("*.") + suffix.toLower();
  for (const ExportType& type : kExportTypes) {
    // The patterns stand between the parentheses of the filter, apart by blanks.
    const QString filter = QString::fromLatin1(type.filter);
    const qsizetype open = filter.indexOf(QLatin1Char('('));
    const QStringList patterns =
        filter.mid(open + 1).chopped(1).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (patterns.contains(pattern)) return &type;
  }
  return nullptr;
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
