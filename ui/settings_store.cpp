#include "ui/settings_store.h"

#include <QFile>
#include <map>
#include <utility>
#include <vector>

#include "engine/common/dialect.h"

namespace plindo {
namespace {

constexpr char kApplication[] = "Tolvar";
constexpr char kSection[] = "Config";
// Text in base64, so that it reads the same in an INI file and in the registry.
constexpr char kHierarchyWindowKey[] = "HierarchyWindow";
// One entry per folder that keeps settings of its own: "path", "processor", "modules".
constexpr char kFoldersArray[] = "Folders";
// Set by the user in the store itself; the program only reads it.
constexpr char kEditorCommandKey[] = "EditorCommand";

/// One stored key: its name and how its text maps to the settings in memory. A key that is
/// absent reads as the text of the default settings.
struct Key {
  const char* name;
  QString (*to_text)(const StoredSettings&);
  void (*from_text)(StoredSettings&, const QString&);
};

QString BooleanText(bool value) { return value ? QStringLiteral("True") : QStringLiteral("False"); }

// Only "False" unchecks, in any letter case, so a damaged value falls back to the default.
bool BooleanOf(const QString& text) {
  return text.compare(QLatin1String("False"), Qt::CaseInsensitive) != 0;
}

// Labels are bytes in the engine; each byte is one character of the text.
template <std::string Settings::*field>
constexpr Key LabelKey(const char* name) {
  return {name,
          [](const StoredSettings& stored) {
            const std::string& label = stored.run.*field;
            return QString::fromLatin1(label.data(), static_cast<qsizetype>(label.size()));
          },
          [](StoredSettings& stored, const QString& text) {
            stored.run.*field = text.toLatin1().toStdString();
          }};
}

// Folder paths are bytes in the system's encoding, as the file system takes them; the text
// keeps them apart with ";", which a folder name hardly ever holds.
QString FoldersText(const StoredSettings& stored) {
  QStringList folders;
  for (const std::string& folder : stored.run.include_folders) {
    folders << QFile::decodeName(QByteArray::fromStdString(folder));
  }
  return folders.join(QLatin1Char(';'));
}

void FoldersOf(StoredSettings& stored, const QString& text) {
  stored.run.include_folders.clear();
  for (const QString& folder : text.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
    stored.run.include_folders.push_back(QFile::encodeName(folder).toStdString());
  }
}

// Read and written in this order.
constexpr Key kKeys[] = {
    {"AutoUpdate", [](const StoredSettings& stored) { return BooleanText(stored.run.bAutoUpdate); },
     [](StoredSettings& stored, const QString& text) { stored.run.bAutoUpdate = BooleanOf(text); }},
    LabelKey<&Settings::sMainLabel>("Main"),
    LabelKey<&Settings::sIntLabel>("Int"),
    LabelKey<&Settings::sIntLowLabel>("IntLow"),
    LabelKey<&Settings::sIntHighLabel>("IntHigh"),
    {"Path", [](const StoredSettings& stored) { return stored.sPath; },
     [](StoredSettings& stored, const QString& text) { stored.sPath = text; }},
    // Only "True" ticks it, so a damaged value falls back to the classic analysis.
    {"FlowAnalysis",
     [](const StoredSettings& stored) { return BooleanText(stored.run.bFlowAnalysis); },
     [](StoredSettings& stored, const QString& text) {
       stored.run.bFlowAnalysis = text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0;
     }},
    {"IncludeFolders", FoldersText, FoldersOf},
    // A text that names no dialect reads each file as it tells.
    {"Dialect",
     [](const StoredSettings& stored) {
       const std::string& dialect = stored.run.dialect;
       return QString::fromLatin1(dialect.data(), static_cast<qsizetype>(dialect.size()));
     },
     [](StoredSettings& stored, const QString& text) {
       const std::optional<Dialect> dialect = DialectNamed(text.toLatin1().toStdString());
       stored.run.dialect = dialect ? std::string(RulesOf(*dialect).name) : std::string();
     }},
};

/// The values of `section` in an INI file that are written without quotes and hold a ";",
/// by key. The settings' own reader takes a ";" outside quotes for the start of a comment,
/// so "IncludeFolders=a;b" written by hand would lose all but "a".
std::map<QString, QString> UnquotedValues(const QString& ini_file, const QString& section) {
  std::map<QString, QString> values;
  QFile file(ini_file);
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return values;
  bool inside = false;
  while (!file.atEnd()) {
    const QString line = QString::fromUtf8(file.readLine()).trimmed();
    if (line.startsWith(QLatin1Char('['))) {
      inside =
          line.compare(QLatin1Char('[') + section + QLatin1Char(']'), Qt::CaseInsensitive) == 0;
      continue;
    }
    const qsizetype equals = line.indexOf(QLatin1Char('='));
    if (!inside || equals <= 0) continue;
    const QString value = line.mid(equals + 1).trimmed();
    if (value.startsWith(QLatin1Char('"')) || !value.contains(QLatin1Char(';'))) continue;
    values[line.left(equals).trimmed()] = value;
  }
  return values;
}

}  // namespace

StoredSettings SettingsStore::Read() const {
  const std::unique_ptr<QSettings> store = Open();
  const std::map<QString, QString> unquoted =
      store->format() == QSettings::IniFormat
          ? UnquotedValues(store->fileName(), QString::fromLatin1(kSection))
          : std::map<QString, QString>();
  const StoredSettings defaults;
  StoredSettings settings;
  for (const Key& key : kKeys) {
    const QString name = QString::fromLatin1(key.name);
    const auto raw = unquoted.find(name);
    key.from_text(settings, raw != unquoted.end()
                                ? raw->second
                                : store->value(name, key.to_text(defaults)).toString());
  }
  return settings;
}

void SettingsStore::Write(const StoredSettings& settings) const {
  const std::unique_ptr<QSettings> store = Open();
  for (const Key& key : kKeys)
    store->setValue(QString::fromLatin1(key.name), key.to_text(settings));
  store->sync();
}

FolderSettings SettingsStore::ReadFolder(const QString& folder) const {
  const std::unique_ptr<QSettings> store = Open();
  const int size = store->beginReadArray(QString::fromLatin1(kFoldersArray));
  FolderSettings settings;
  for (int i = 0; i < size; ++i) {
    store->setArrayIndex(i);
    if (store->value(QStringLiteral("path")).toString() != folder) continue;
    settings.processor = store->value(QStringLiteral("processor")).toString().trimmed();
    settings.modules = store->value(QStringLiteral("modules")).toStringList();
  }
  store->endArray();
  return settings;
}

void SettingsStore::WriteFolder(const QString& folder, const FolderSettings& settings) const {
  const std::unique_ptr<QSettings> store = Open();
  const QString array = QString::fromLatin1(kFoldersArray);
  std::vector<std::pair<QString, FolderSettings>> kept;
  const int size = store->beginReadArray(array);
  for (int i = 0; i < size; ++i) {
    store->setArrayIndex(i);
    const QString path = store->value(QStringLiteral("path")).toString();
    if (path == folder) continue;
    kept.emplace_back(path, FolderSettings{store->value(QStringLiteral("processor")).toString(),
                                           store->value(QStringLiteral("modules")).toStringList()});
  }
  store->endArray();
  if (settings != FolderSettings()) kept.emplace_back(folder, settings);
  store->remove(array);
  store->beginWriteArray(array, static_cast<int>(kept.size()));
  for (int i = 0; i < static_cast<int>(kept.size()); ++i) {
    store->setArrayIndex(i);
    store->setValue(QStringLiteral("path"), kept[i].first);
    store->setValue(QStringLiteral("processor"), kept[i].second.processor);
    store->setValue(QStringLiteral("modules"), kept[i].second.modules);
  }
  store->endArray();
  store->sync();
}

QByteArray SettingsStore::ReadHierarchyWindow() const {
  const QString text = Open()->value(QString::fromLatin1(kHierarchyWindowKey)).toString();
  return QByteArray::fromBase64(text.toLatin1());
}

void SettingsStore::WriteHierarchyWindow(const QByteArray& geometry) const {
  const std::unique_ptr<QSettings> store = Open();
  store->setValue(QString::fromLatin1(kHierarchyWindowKey),
                  QString::fromLatin1(geometry.toBase64()));
  store->sync();
}

QString SettingsStore::ReadEditorCommand() const {
  return Open()->value(QString::fromLatin1(kEditorCommandKey)).toString().trimmed();
}

QString SettingsStore::Location() const { return Open()->fileName(); }

std::unique_ptr<QSettings> SettingsStore::Open() const {
  auto store = ini_file_.isEmpty()
                   ? std::make_unique<QSettings>(UserSettingsFormat(), QSettings::UserScope,
                                                 kApplication, kApplication)
                   : std::make_unique<QSettings>(ini_file_, QSettings::IniFormat);
  store->beginGroup(kSection);
  return store;
}

}  // namespace plindo
