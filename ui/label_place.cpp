#include "ui/label_place.h"

#include <QFile>

#include "ui/shown_path.h"

namespace plindo {
namespace {

/// Whether `line` starts with `label` as a whole word: after it come the end, a blank, a tab,
/// a colon or a comment.
bool Defines(QByteArrayView line, const QByteArray& label) {
  if (!line.startsWith(label)) return false;
  if (line.size() == label.size()) return true;
  const char next = line.at(label.size());
  return next == ' ' || next == '\t' || next == ':' || next == ';';
}

int64_t LineOf(const QByteArray& text, const QByteArray& label) {
  int64_t number = 0;
  qsizetype start = 0;
  while (start < text.size()) {
    ++number;
    qsizetype end = start;
    while (end < text.size() && text.at(end) != '\n' && text.at(end) != '\r') ++end;
    if (Defines(QByteArrayView(text).sliced(start, end - start), label)) return number;
    const bool crlf = end + 1 < text.size() && text.at(end) == '\r' && text.at(end + 1) == '\n';
    start = end + (crlf ? 2 : 1);
  }
  return 0;
}

}  // namespace

SourcePlace FindLabel(const std::vector<std::string>& files, const std::string& label) {
  const QByteArray wanted = QByteArray::fromStdString(label);
  for (const std::string& path : files) {
    QFile file(PathText(path));
    if (!file.open(QIODevice::ReadOnly)) continue;
    if (const int64_t line = LineOf(file.readAll(), wanted); line > 0) return {path, line};
  }
  return {};
}

}  // namespace plindo
