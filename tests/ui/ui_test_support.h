#pragma once

#include <QListWidget>
#include <QMessageBox>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <string>
#include <vector>

#include "platform/qt/qt_clipboard.h"
#include "platform/qt/single_instance.h"
#include "platform/shell.h"
#include "ui/settings_store.h"
#include "ui/window_services.h"

namespace plindo {

/// A shell that answers with chosen codes and remembers what it was asked.
class FakeShell : public Shell {
 public:
  int Open(const std::string& target) override;
  std::string FindBrowser(int& code) override;
  void StartDetached(const std::string& program, const std::string& argument) override;
  bool Start(const std::string& program, const std::vector<std::string>& arguments) override;

  int open_code = kShellOk;
  int find_code = kShellOk;
  std::string browser = "/usr/bin/browser";
  std::vector<std::string> opened;
  std::vector<std::string> started;                // program, then argument, for every start
  std::vector<std::vector<std::string>> commands;  // program and arguments, for every Start
  bool start_fails = false;
};

/// A clipboard that refuses every text.
class RefusingClipboard : public TextSink {
 public:
  bool SetText(const std::string&) override { return false; }
};

/// Everything a main window needs, fresh for every test: an empty settings store in a
/// temporary folder and a single-instance socket of its own.
struct TestDesktop {
  TestDesktop();
  WindowServices Services() { return {settings, instance, clipboard, shell}; }
  /// Writes the store's INI file as given.
  void WriteStore(const QByteArray& ini) const;
  QByteArray StoreBytes() const;

  QTemporaryDir folder;
  QString store_file;
  QString server_name;
  SettingsStore settings;
  SingleInstance instance;
  QtClipboard clipboard;
  FakeShell shell;
};

/// Runs `act` on the modal window as soon as one is shown by the code that follows.
void OnNextModal(std::function<void(QWidget*)> act);

/// What a message box showed, and whether the busy pointer was up meanwhile.
struct SeenMessage {
  bool shown = false;
  QString title;
  QString text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  bool busy = false;
};

/// Answers the next message box with OK after noting what it showed.
void AnswerNextMessage(SeenMessage& seen);

/// Whether the application-wide busy pointer is up.
bool BusyPointerShown();

/// Writes `bytes` to a file `name` inside `folder`.
void WriteFile(const QString& folder, const QString& name, const QByteArray& bytes);

/// Double-clicks the one item of `list` named `name`, as a user starting a run does.
void DoubleClickItem(QListWidget* list, const QString& name);

/// Notes the text of a label every time it is painted, and whether the pointer was busy.
class PaintRecorder : public QObject {
 public:
  explicit PaintRecorder(QWidget* label);
  bool eventFilter(QObject* watched, QEvent* event) override;

  QStringList texts;
  std::vector<bool> busy;
};

}  // namespace plindo
