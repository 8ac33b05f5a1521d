#pragma once

#include <QSettings>
#include <QString>
#include <QStringList>
#include <memory>

#include "engine/common/settings.h"

namespace plindo {

/// What the store keeps: the settings of a run (but the standard include folder, which is
/// found anew at every start) and the folder the window showed last.
struct StoredSettings {
  Settings run;
  QString sPath;
};

/// What the store keeps for one folder, under the names the command line's options and the
/// language server's settings give them: the processor ("" for as the source names it) and
/// the program's further modules, as the user wrote them (names in the folder, patterns or
/// whole paths).
struct FolderSettings {
  QString processor;
  QStringList modules;
  bool operator==(const FolderSettings&) const = default;
};

/// The per-user store of application "Tolvar", section "Config". Nothing is opened before the
/// first Read or Write, so a program that ends early never touches it.
class SettingsStore {
 public:
  /// The user's own store.
  SettingsStore() = default;
  /// A store in the given INI file instead, for tests.
  explicit SettingsStore(QString ini_file) : ini_file_(std::move(ini_file)) {}

  /// Every key, or its default where the key is absent.
  StoredSettings Read() const;
  /// Every key; a store that cannot be written is left as it was, without a word.
  void Write(const StoredSettings& settings) const;

  /// The settings kept for `folder`; empty ones where none are kept.
  FolderSettings ReadFolder(const QString& folder) const;
  /// Keeps `settings` for `folder`; empty ones drop what was kept for it.
  void WriteFolder(const QString& folder, const FolderSettings& settings) const;

  /// The size and place of the hierarchy window as QWidget::saveGeometry gave them; empty
  /// when none is kept. Kept apart from the run's settings, since only that window knows them.
  QByteArray ReadHierarchyWindow() const;
  void WriteHierarchyWindow(const QByteArray& geometry) const;
  /// The command that opens a source file at a line, with "{file}" and "{line}" where they
  /// go; empty when the user has set none.
  QString ReadEditorCommand() const;
  /// Where the store lives, for telling the user: its file, or its place in the registry.
  QString Location() const;

 private:
  std::unique_ptr<QSettings> Open() const;

  QString ini_file_;
};

/// The format of the user's own store: the registry on Windows, an INI file elsewhere.
QSettings::Format UserSettingsFormat();

}  // namespace plindo
