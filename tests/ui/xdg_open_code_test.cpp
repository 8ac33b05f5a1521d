#include "platform/qt/xdg_open_code.h"

#include <QTest>

#include "platform/shell.h"

namespace plindo {

class XdgOpenCodeTest : public QObject {
  Q_OBJECT

 private slots:
  void mapsExitCodesToShellCodes_data();
  void mapsExitCodesToShellCodes();
};

void XdgOpenCodeTest::mapsExitCodesToShellCodes_data() {
  QTest::addColumn<int>("exit_code");
  QTest::addColumn<int>("shell_code");
  QTest::newRow("0: opened") << 0 << kShellOk;
  QTest::newRow("1: bad command line") << 1 << kShellAccessDenied;
  QTest::newRow("2: file not found") << 2 << kShellFileNotFound;
  QTest::newRow("3: no handler") << 3 << kShellNoAssociation;
  QTest::newRow("4: the handler failed") << 4 << kShellAccessDenied;
}

void XdgOpenCodeTest::mapsExitCodesToShellCodes() {
  QFETCH(int, exit_code);
  QFETCH(int, shell_code);
  QCOMPARE(ShellCodeOfXdgOpen(exit_code), shell_code);
  QCOMPARE(ShellSucceeded(ShellCodeOfXdgOpen(exit_code)), exit_code == 0);
}

}  // namespace plindo

QTEST_APPLESS_MAIN(plindo::XdgOpenCodeTest)
#include "xdg_open_code_test.moc"
