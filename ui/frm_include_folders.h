#pragma once

#include <QDialog>
#include <QListWidget>
#include <QPushButton>

#include "engine/common/settings.h"

namespace plindo {

/// The include folders dialog: the folders where includes are looked for after every other
/// place, in the order they are tried. The settings change only when OK is pressed.
class frmIncludeFolders : public QDialog {
  Q_OBJECT

 public:
  explicit frmIncludeFolders(Settings& settings, QWidget* parent = nullptr);

 private:
  QPushButton* AddButton(const char* name, const char* text);
  void AddFolder();
  void RemoveFolder();
  /// Moves the selected folder one place up (-1) or down (+1).
  void MoveFolder(int step);
  void UpdateButtons();
  void Confirm();

  Settings& settings_;
  QListWidget* lstFolders;
  QPushButton* cmdAdd;
  QPushButton* cmdRemove;
  QPushButton* cmdUp;
  QPushButton* cmdDown;
  QPushButton* cmdOK;
  QPushButton* cmdCancel;
};

}  // namespace plindo
