#include "ui/settings_store.h"

namespace plindo {

QSettings::Format UserSettingsFormat() { return QSettings::NativeFormat; }

}  // namespace plindo
