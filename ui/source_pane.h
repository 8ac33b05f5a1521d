#pragma once

#include <QLabel>
#include <QWidget>
#include <cstdint>
#include <string>

#include "ui/numbered_text.h"

namespace plindo {

/// One source file, read-only and with its line numbers, scrolled to a line and highlighting
/// it, under the file's name.
class SourcePane : public QWidget {
  Q_OBJECT

 public:
  explicit SourcePane(QWidget* parent = nullptr);

  /// Shows the file at `path` (as the engine names it) at `line`, counted from 1; the name is
  /// shown relative to `folder` where it lies below it.
  void ShowLine(const std::string& path, int64_t line, const std::string& folder);
  /// Shows `text` in place of a file.
  void ShowNothing(const QString& text);
  /// The file shown, "" when none is.
  const std::string& File() const { return file_; }
  /// The line highlighted, 0 when none is.
  int64_t Line() const { return line_; }

 private:
  bool Load(const std::string& path);
  void Highlight();

  QLabel* lblSource;
  NumberedText* txtSource;
  std::string file_;
  int64_t line_ = 0;
};

}  // namespace plindo
