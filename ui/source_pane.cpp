/*
 * Shows one source file read-only in a line-numbered view under a label naming it, highlighting
 * and centring a chosen line. ShowLine reads the file only when it differs from the one shown, so
 * moving between lines of one file keeps the loaded text, while ShowNothing clears file and line
 * so the next ShowLine reads again.
 */
#include "ui/source_pane.h"

#include <QFile>
#include <QFontDatabase>
#include <QTextBlock>
#include <QVBoxLayout>

#include "ui/shown_path.h"

namespace plindo {
namespace {

// The colour of the highlighted line: the deepest chain's amber, lighter.
const QColor kLineBackground(255, 236, 170);

/// The text of a source file as the engine reads it: bytes, one character each, a line ending
/// at LF, CR LF or CR.
QString SourceText(const QByteArray& bytes) {
  // Latin-1 maps each byte to exactly one character, so line breaks fall where the engine counts
  // them.
  QString text = QString::fromLatin1(bytes);
  // CR LF must become LF before lone CRs are replaced, else each "\r\n" would give two line
  // breaks.
  text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return text;
}

}  // namespace

SourcePane::SourcePane(QWidget* parent) : QWidget(parent) {
  lblSource = new QLabel(this);
  lblSource->setObjectName(QStringLiteral("lblSource"));
  lblSource->setTextInteractionFlags(Qt::TextSelectableByMouse);
  txtSource = new NumberedText(this);
  txtSource->setObjectName(QStringLiteral("txtSource"));
  txtSource->setReadOnly(true);
  txtSource->setLineWrapMode(QPlainTextEdit::NoWrap);
  txtSource->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(lblSource);
  layout->addWidget(txtSource, 1);
  ShowNothing(QStringLiteral("Double-click a routine or a warning to see its source."));
}

void SourcePane::ShowLine(const std::string& path, int64_t line, const std::string& folder) {
  const QString name = ShownPath(path, folder);
  // A failed read leaves file_ empty through ShowNothing, so a later call tries the file again.
  if (path != file_ && !Load(path)) {
    ShowNothing(name + QStringLiteral(" cannot be read."));
    return;
  }
  line_ = line;
  lblSource->setText(line > 0 ? QStringLiteral("%1, line %2").arg(name).arg(line) : name);
  lblSource->setToolTip(PathText(path));
  Highlight();
}

void SourcePane::ShowNothing(const QString& text) {
  file_.clear();
  line_ = 0;
  txtSource->clear();
  lblSource->setText(text);
  lblSource->setToolTip(QString());
}

bool SourcePane::Load(const std::string& path) {
  QFile file(PathText(path));
  if (!file.open(QIODevice::ReadOnly)) return false;
  txtSource->setPlainText(SourceText(file.readAll()));
  file_ = path;
  return true;
}

void SourcePane::Highlight() {
  const QTextBlock block = txtSource->document()->findBlockByNumber(static_cast<int>(line_ - 1));
  QList<QTextEdit::ExtraSelection> selections;
  if (line_ > 0 && block.isValid()) {
    QTextEdit::ExtraSelection selection;
    selection.cursor = QTextCursor(block);
    selection.format.setBackground(kLineBackground);
    selection.format.setForeground(Qt::black);
    selection.format.setProperty(QTextFormat::FullWidthSelection, true);
    selections << selection;
    txtSource->setTextCursor(QTextCursor(block));
    txtSource->centerCursor();
  }
  // Set even when empty, so the previous highlight is cleared.
  txtSource->setExtraSelections(selections);
}

}  // namespace plindo
