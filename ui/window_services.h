#pragma once

#include "platform/clipboard.h"
#include "platform/qt/settings_store.h"
#include "platform/qt/single_instance.h"
#include "platform/shell.h"

namespace plindo {

/// What the main window needs from the machine beyond its files; tests put in their own.
struct WindowServices {
  SettingsStore& settings;
  SingleInstance& instance;
  Clipboard& clipboard;
  Shell& shell;
};

}  // namespace plindo
