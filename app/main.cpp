#include <QApplication>
#include <QCommandLineParser>
#include <QStringList>

#include "platform/qt/qt_clipboard.h"
#include "platform/qt/single_instance.h"
#include "platform/qt/system_shell.h"
#include "plindo/version.h"
#include "ui/frm_main.h"
#include "ui/settings_store.h"

// Starts the desktop program: plindo [--flow] [--show-hierarchy] [FOLDER].
int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setApplicationVersion(QString::fromLatin1(plindo::kVersionText));
  QCommandLineParser parser;
  parser.setApplicationDescription(
      QStringLiteral("Shows which routines of a PIC18 assembly program call which."));
  parser.addHelpOption();
  parser.addVersionOption();
  const QCommandLineOption flow(QStringLiteral("flow"),
                                QStringLiteral("Start with Config > Flow Analysis ticked."));
  parser.addOption(flow);
  const QCommandLineOption hierarchy(QStringLiteral("show-hierarchy"),
                                     QStringLiteral("Start with View > Hierarchy open."));
  parser.addOption(hierarchy);
  parser.addPositionalArgument(QStringLiteral("FOLDER"),
                               QStringLiteral("The folder to open (default: the one shown last)."),
                               QStringLiteral("[FOLDER]"));
  parser.process(app);
  const QStringList folders = parser.positionalArguments();

  plindo::SettingsStore settings;
  plindo::SingleInstance instance;
  plindo::QtClipboard clipboard;
  plindo::SystemShell shell;
  plindo::frmMain window({settings, instance, clipboard, shell});
  if (!window.Load(folders.value(0))) return 0;
  if (parser.isSet(flow)) window.UseFlowAnalysis();
  window.show();
  if (parser.isSet(hierarchy)) window.ShowHierarchy();
  return QApplication::exec();
}
