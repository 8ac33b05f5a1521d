#include "ui/folder_options.h"

#include <QHBoxLayout>
#include <QLabel>

namespace plindo {

FolderOptions::FolderOptions(QWidget* parent) : QWidget(parent) {
  txtProcessor = new QLineEdit(this);
  txtProcessor->setObjectName(QStringLiteral("txtProcessor"));
  txtProcessor->setPlaceholderText(QStringLiteral("as named"));
  txtProcessor->setToolTip(
      QStringLiteral("The processor of the programs in this folder, as 18f452; empty for the one "
                     "each source names."));
  txtModules = new QLineEdit(this);
  txtModules->setObjectName(QStringLiteral("txtModules"));
  txtModules->setPlaceholderText(QStringLiteral("none"));
  txtModules->setToolTip(
      QStringLiteral("Further modules of the program, read after the chosen file: names in this "
                     "folder or whole paths, apart by \";\"."));
  auto* processor = new QLabel(QStringLiteral("&Processor:"), this);
  processor->setBuddy(txtProcessor);
  auto* modules = new QLabel(QStringLiteral("&Modules:"), this);
  modules->setBuddy(txtModules);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(4);
  row->addWidget(processor);
  row->addWidget(txtProcessor, 2);
  row->addWidget(modules);
  row->addWidget(txtModules, 5);
  connect(txtProcessor, &QLineEdit::editingFinished, this, &FolderOptions::Edited);
  connect(txtModules, &QLineEdit::editingFinished, this, &FolderOptions::Edited);
}

void FolderOptions::Show(const FolderSettings& settings) {
  txtProcessor->setText(settings.processor);
  txtModules->setText(settings.modules.join(QLatin1Char(';')));
}

FolderSettings FolderOptions::Shown() const {
  FolderSettings shown{txtProcessor->text().trimmed(), {}};
  for (const QString& module : txtModules->text().split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
    if (!module.trimmed().isEmpty()) shown.modules << module.trimmed();
  }
  return shown;
}

}  // namespace plindo
