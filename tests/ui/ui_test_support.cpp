#include "tests/ui/ui_test_support.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <QUuid>

namespace plindo {

int FakeShell::Open(const std::string& target) {
  opened.push_back(target);
  return open_code;
}

std::string FakeShell::FindBrowser(int& code) {
  code = find_code;
  return ShellSucceeded(find_code) ? browser : std::string();
}

void FakeShell::StartDetached(const std::string& program, const std::string& argument) {
  started.push_back(program);
  started.push_back(argument);
}

bool FakeShell::Start(const std::string& program, const std::vector<std::string>& arguments) {
  commands.push_back({program});
  commands.back().insert(commands.back().end(), arguments.begin(), arguments.end());
  return !start_fails;
}

TestDesktop::TestDesktop()
    : store_file(folder.filePath(QStringLiteral("Tolvar.ini"))),
      server_name(QStringLiteral("plindo-test-") + QUuid::createUuid().toString(QUuid::Id128)),
      settings(store_file),
      instance(server_name) {}

void TestDesktop::WriteStore(const QByteArray& ini) const {
  WriteFile(folder.path(), QStringLiteral("Tolvar.ini"), ini);
}

QByteArray TestDesktop::StoreBytes() const {
  QFile file(store_file);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void OnNextModal(std::function<void(QWidget*)> act) {
  QTimer::singleShot(0, [act = std::move(act)] { act(QApplication::activeModalWidget()); });
}

void AnswerNextMessage(SeenMessage& seen) {
  OnNextModal([&seen](QWidget* modal) {
    auto* box = qobject_cast<QMessageBox*>(modal);
    if (box == nullptr) return;
    seen = {true, box->windowTitle(), box->text(), box->icon(), BusyPointerShown()};
    box->button(QMessageBox::Ok)->click();
  });
}

bool BusyPointerShown() {
  const QCursor* cursor = QGuiApplication::overrideCursor();
  return cursor != nullptr && cursor->shape() == Qt::WaitCursor;
}

void WriteFile(const QString& folder, const QString& name, const QByteArray& bytes) {
  QFile file(QDir(folder).filePath(name));
  if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) file.write(bytes);
}

void DoubleClickItem(QListWidget* list, const QString& name) {
  const QList<QListWidgetItem*> items = list->findItems(name, Qt::MatchExactly);
  QCOMPARE(items.size(), 1);
  const QPoint center = list->visualItemRect(items.first()).center();
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, center);
  QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, center);
}

PaintRecorder::PaintRecorder(QWidget* label) { label->installEventFilter(this); }

bool PaintRecorder::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Paint) {
    texts << static_cast<QLabel*>(watched)->text();
    busy.push_back(BusyPointerShown());
  }
  return false;
}

}  // namespace plindo
