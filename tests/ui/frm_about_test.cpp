#include "ui/frm_about.h"

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>
#include <memory>

#include "tests/ui/ui_test_support.h"

namespace plindo {
namespace {

const QString kWeb = QStringLiteral("https://www.microchip.com");

}  // namespace

class FrmAboutTest : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();

  void showsNameVersionAndDescription();
  void theFocusStaysOnOkWhichEnterPresses();
  void theMailLinkTellsShellFailures_data();
  void theMailLinkTellsShellFailures();
  void theWebLinkStartsTheBrowserOrTellsThereIsNone_data();
  void theWebLinkStartsTheBrowserOrTellsThereIsNone();

 private:
  template <typename T>
  T* Child(const char* name) {
    return about_->findChild<T*>(QString::fromLatin1(name));
  }

  std::unique_ptr<FakeShell> shell_;
  std::unique_ptr<frmAbout> about_;
};

void FrmAboutTest::init() {
  shell_ = std::make_unique<FakeShell>();
  about_ = std::make_unique<frmAbout>(*shell_);
  about_->show();
  QVERIFY(QTest::qWaitForWindowActive(about_.get()));
}

void FrmAboutTest::cleanup() {
  about_.reset();
  shell_.reset();
}

void FrmAboutTest::showsNameVersionAndDescription() {
  QCOMPARE(about_->windowTitle(), QStringLiteral("About Tolvar"));
  QCOMPARE(about_->size(), QSize(415, 264));
  QCOMPARE(Child<QLabel>("lblApp")->text(), QStringLiteral("Plindo v2.1"));
  QCOMPARE(Child<QLabel>("lblBuild")->text(), QStringLiteral("(Build 14)"));
  QCOMPARE(Child<QLabel>("lblMicroWeb")->text(), QStringLiteral("www.microchip.com"));
  QVERIFY(!Child<QLabel>("Image1")->pixmap().isNull());
  const QStringList paragraphs =
      Child<QPlainTextEdit>("txtDescription")->toPlainText().split("\n\n");
  QCOMPARE(paragraphs.size(), 3);
  QVERIFY(paragraphs[0].startsWith(
      "   This utility generates a program hierarchy for a Microchip format assembly (ASM) file."
      "  "));
  QCOMPARE(paragraphs[2],
           QStringLiteral("All attempts have been made to ensure the stability of this software."
                          "  However, the author is not responsible for any data loss as a "
                          "result of using this utility."));
}

void FrmAboutTest::theFocusStaysOnOkWhichEnterPresses() {
  auto* ok = Child<QWidget>("cmdOK");
  QCOMPARE(QApplication::focusWidget(), ok);
  QTest::mouseClick(Child<QPlainTextEdit>("txtDescription")->viewport(), Qt::LeftButton);
  QCOMPARE(QApplication::focusWidget(), ok);
  QTest::keyClick(ok, Qt::Key_Escape);
  QVERIFY(about_->isVisible());
  QTest::keyClick(ok, Qt::Key_Return);
  QVERIFY(!about_->isVisible());
}

void FrmAboutTest::theMailLinkTellsShellFailures_data() {
  QTest::addColumn<int>("code");
  QTest::addColumn<QString>("message");  // "{mailto}" stands for the whole mailto: text
  QTest::newRow("2: not found") << 2 << QStringLiteral("Could not find {mailto}!");
  QTest::newRow("31: no mail program") << 31 << QStringLiteral("Could not find email client!");
  QTest::newRow("5: other failure") << 5 << QStringLiteral("Error opening {mailto}!");
  QTest::newRow("42: opened") << 42 << QString();
}

void FrmAboutTest::theMailLinkTellsShellFailures() {
  QFETCH(int, code);
  QFETCH(QString, message);
  const QString mailto = QStringLiteral("mailto:") + Child<QLabel>("lblMail")->text();
  shell_->open_code = code;
  SeenMessage seen;
  AnswerNextMessage(seen);

  QTest::mouseClick(Child<QWidget>("lblMail"), Qt::LeftButton);
  QApplication::processEvents();

  QCOMPARE(shell_->opened, std::vector<std::string>{mailto.toStdString()});
  QCOMPARE(seen.shown, !message.isEmpty());
  if (seen.shown) {
    QCOMPARE(seen.text, message.replace(QStringLiteral("{mailto}"), mailto));
    QCOMPARE(seen.icon, QMessageBox::Warning);
    QCOMPARE(seen.title, QStringLiteral("Tolvar"));
    QVERIFY(seen.busy);
  }
  QVERIFY(!QGuiApplication::overrideCursor());
}

void FrmAboutTest::theWebLinkStartsTheBrowserOrTellsThereIsNone_data() {
  QTest::addColumn<int>("code");
  QTest::addColumn<bool>("started");
  QTest::newRow("browser found") << 42 << true;
  QTest::newRow("31: no browser") << 31 << false;
  QTest::newRow("2: probe not found") << 2 << false;
}

void FrmAboutTest::theWebLinkStartsTheBrowserOrTellsThereIsNone() {
  QFETCH(int, code);
  QFETCH(bool, started);
  shell_->find_code = code;
  SeenMessage seen;
  AnswerNextMessage(seen);

  QTest::mouseClick(Child<QWidget>("lblMicroWeb"), Qt::LeftButton);
  QApplication::processEvents();

  if (started) {
    QCOMPARE(shell_->started, (std::vector<std::string>{shell_->browser, kWeb.toStdString()}));
    QVERIFY(!seen.shown);
  } else {
    QVERIFY(shell_->started.empty());
    QVERIFY(seen.shown);
    QCOMPARE(seen.text, QStringLiteral("Error opening ") + kWeb + QStringLiteral("!"));
    QCOMPARE(seen.icon, QMessageBox::Warning);
    QVERIFY(seen.busy);
  }
  QVERIFY(!QGuiApplication::overrideCursor());
}

}  // namespace plindo

QTEST_MAIN(plindo::FrmAboutTest)
#include "frm_about_test.moc"
