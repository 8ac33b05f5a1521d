#include "platform/qt/settings_store.h"

namespace plindo {
namespace {

constexpr char kApplication[] = "Tolvar";
constexpr char kSection[] = "Config";

/// One stored key: its name, the text that stands in while it is absent, and how that text
/// maps to the setting in memory.
struct Key {
  const char* name;
  const char* default_text;
  QString (*to_text)(const Settings&);
  void (*from_text)(Settings&, const QString&);
};

QString BooleanText(bool value) { return value ? QStringLiteral("True") : QStringLiteral("False"); }

// Only "False" unchecks, in any letter case, so a damaged value falls back to the default.
bool BooleanOf(const QString& text) {
  return text.compare(QLatin1String("False"), Qt::CaseInsensitive) != 0;
}

template <QString Settings::*field>
constexpr Key TextKey(const char* name, const char* default_text) {
  return {name, default_text, [](const Settings& settings) { return settings.*field; },
          [](Settings& settings, const QString& text) { settings.*field = text; }};
}

// Read and written in this order.
constexpr Key kKeys[] = {
    {"AutoUpdate", "True",
     [](const Settings& settings) { return BooleanText(settings.bAutoUpdate); },
     [](Settings& settings, const QString& text) { settings.bAutoUpdate = BooleanOf(text); }},
    TextKey<&Settings::sMainLabel>("Main", "mainline"),
    TextKey<&Settings::sIntLabel>("Int", "intservice"),
    TextKey<&Settings::sIntLowLabel>("IntLow", "lopriisr"),
    TextKey<&Settings::sIntHighLabel>("IntHigh", "hipriisr"),
    TextKey<&Settings::sPath>("Path", ""),
};

}  // namespace

Settings SettingsStore::Read() const {
  const std::unique_ptr<QSettings> store = Open();
  Settings settings;
  for (const Key& key : kKeys) {
    const QVariant text =
        store->value(QString::fromLatin1(key.name), QString::fromLatin1(key.default_text));
    key.from_text(settings, text.toString());
  }
  return settings;
}

void SettingsStore::Write(const Settings& settings) const {
  const std::unique_ptr<QSettings> store = Open();
  for (const Key& key : kKeys)
    store->setValue(QString::fromLatin1(key.name), key.to_text(settings));
  store->sync();
}

std::unique_ptr<QSettings> SettingsStore::Open() const {
  auto store = ini_file_.isEmpty()
                   ? std::make_unique<QSettings>(UserSettingsFormat(), QSettings::UserScope,
                                                 kApplication, kApplication)
                   : std::make_unique<QSettings>(ini_file_, QSettings::IniFormat);
  store->beginGroup(kSection);
  return store;
}

}  // namespace plindo
