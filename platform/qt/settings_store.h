#pragma once

#include <QSettings>
#include <QString>
#include <memory>

namespace plindo {

/// The six settings as they stand in memory while the program runs.
struct Settings {
  bool bAutoUpdate{};
  QString sMainLabel;
  QString sIntLabel;
  QString sIntLowLabel;
  QString sIntHighLabel;
  QString sPath;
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
  Settings Read() const;
  /// Every key; a store that cannot be written is left as it was, without a word.
  void Write(const Settings& settings) const;

 private:
  std::unique_ptr<QSettings> Open() const;

  QString ini_file_;
};

/// The format of the user's own store: the registry on Windows, an INI file elsewhere.
QSettings::Format UserSettingsFormat();

}  // namespace plindo
