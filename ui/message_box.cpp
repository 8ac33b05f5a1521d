#include "ui/message_box.h"

namespace plindo {
namespace {

// The application's title, which every message carries.
constexpr char kApplicationTitle[] = "Tolvar";

}  // namespace

void ShowMessage(QWidget* parent, const QString& text, QMessageBox::Icon icon) {
  QMessageBox box(icon, QString::fromLatin1(kApplicationTitle), text, QMessageBox::Ok, parent);
  box.exec();
}

}  // namespace plindo
