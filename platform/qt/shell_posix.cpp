#include <QCoreApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <memory>

#include "platform/qt/system_shell.h"
#include "platform/qt/xdg_open_code.h"

namespace plindo {
namespace {

// xdg-open returns at once under most desktops, but without one it runs the handler in the
// foreground until it exits; after this long the handler is taken to be running.
constexpr int kOpenWaitMs = 3000;
constexpr int kQueryWaitMs = 3000;

QString Local(const std::string& bytes) { return QString::fromLocal8Bit(bytes); }

/// What a short-lived query program prints, trimmed; empty when it cannot be run.
QString QueryOutput(const QString& program, const QStringList& arguments) {
  QProcess process;
  process.setStandardErrorFile(QProcess::nullDevice());
  process.start(program, arguments);
  if (!process.waitForFinished(kQueryWaitMs) || process.exitStatus() != QProcess::NormalExit) {
    return {};
  }
  return QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed();
}

}  // namespace

int SystemShell::Open(const std::string& target) {
  auto process = std::make_unique<QProcess>();
  process->setStandardOutputFile(QProcess::nullDevice());
  process->setStandardErrorFile(QProcess::nullDevice());
  process->start(QStringLiteral("xdg-open"), {Local(target)});
  if (!process->waitForStarted()) return kShellNoAssociation;
  if (process->waitForFinished(kOpenWaitMs)) {
    if (process->exitStatus() != QProcess::NormalExit) return kShellAccessDenied;
    return ShellCodeOfXdgOpen(process->exitCode());
  }
  // Still running the handler: let it go on, and let the application end it at the latest.
  QProcess* running = process.release();
  running->setParent(QCoreApplication::instance());
  QObject::connect(running, &QProcess::finished, running, &QObject::deleteLater);
  return kShellOk;
}

std::string SystemShell::FindBrowser(int& code) {
  // xdg-open opens a URL in the program that the desktop associates with web pages; without
  // such an association Debian's x-www-browser alternative is the browser.
  QString browser = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
  if (browser.isEmpty() ||
      QueryOutput(QStringLiteral("xdg-mime"), {"query", "default", "text/html"}).isEmpty()) {
    browser = QStandardPaths::findExecutable(QStringLiteral("x-www-browser"));
  }
  code = browser.isEmpty() ? kShellNoAssociation : kShellOk;
  return browser.toLocal8Bit().toStdString();
}

void SystemShell::StartDetached(const std::string& program, const std::string& argument) {
  QProcess::startDetached(Local(program), {Local(argument)});
}

}  // namespace plindo
