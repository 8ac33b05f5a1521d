#include "ui/external_launch.h"

#include "ui/latin1.h"
#include "ui/message_box.h"

namespace plindo {
namespace {

QString OpenFailure(int code, const QString& target) {
  switch (code) {
    case kShellFileNotFound:
      return QStringLiteral("Could not find ") + target + QStringLiteral("!");
    case kShellNoAssociation:
      return QStringLiteral("Could not find email client!");
    default:
      return QStringLiteral("Error opening ") + target + QStringLiteral("!");
  }
}

}  // namespace

bool ShellOpen(QWidget* parent, Shell& shell, const std::string& target) {
  const int code = shell.Open(target);
  if (ShellSucceeded(code)) return true;
  ShowMessage(parent, OpenFailure(code, FromLatin1(target)), QMessageBox::Warning);
  return false;
}

void OpenBrowser(QWidget* parent, Shell& shell, const std::string& url) {
  int code = 0;
  const std::string browser = shell.FindBrowser(code);
  if (!ShellSucceeded(code)) {
    ShowMessage(parent, QStringLiteral("Error opening ") + FromLatin1(url) + QStringLiteral("!"),
                QMessageBox::Warning);
    return;
  }
  shell.StartDetached(browser, url);
}

}  // namespace plindo
