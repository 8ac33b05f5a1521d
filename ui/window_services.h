#pragma once

#include "platform/qt/single_instance.h"
#include "platform/shell.h"
#include "platform/text_sink.h"
#include "ui/settings_store.h"

namespace plindo {

/// What the main window needs from the machine beyond its files; tests put in their own.
struct WindowServices {
  SettingsStore& settings;
  SingleInstance& instance;
  TextSink& clipboard;
  Shell& shell;
};

}  // namespace plindo
