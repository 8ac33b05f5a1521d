#pragma once

#include <QLineEdit>
#include <QWidget>

#include "ui/settings_store.h"

namespace plindo {

/// The main window's row of the settings the chosen folder keeps: a Processor field and a
/// Modules list (names in the folder or whole paths, apart by ";").
class FolderOptions : public QWidget {
  Q_OBJECT

 public:
  explicit FolderOptions(QWidget* parent = nullptr);

  void Show(const FolderSettings& settings);
  FolderSettings Shown() const;

 signals:
  /// The user has finished editing a field.
  void Edited();

 private:
  QLineEdit* txtProcessor;
  QLineEdit* txtModules;
};

}  // namespace plindo
