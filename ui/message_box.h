#pragma once

#include <QMessageBox>
#include <QString>

namespace plindo {

/// A modal message with an OK button under the application's title.
void ShowMessage(QWidget* parent, const QString& text,
                 QMessageBox::Icon icon = QMessageBox::NoIcon);

}  // namespace plindo
