#include <QApplication>
#include <QStringList>

#include "platform/qt/qt_clipboard.h"
#include "platform/qt/settings_store.h"
#include "platform/qt/single_instance.h"
#include "platform/qt/system_shell.h"
#include "ui/frm_main.h"

// Starts the desktop program; an optional argument names a folder to open.
int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  plindo::SettingsStore settings;
  plindo::SingleInstance instance;
  plindo::QtClipboard clipboard;
  plindo::SystemShell shell;
  plindo::frmMain window({settings, instance, clipboard, shell});
  const QStringList arguments = QApplication::arguments();
  if (!window.Load(arguments.size() > 1 ? arguments.at(1) : QString())) return 0;
  window.show();
  return QApplication::exec();
}
