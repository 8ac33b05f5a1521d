#pragma once

#include <QComboBox>
#include <QString>

namespace plindo {

/// A drop-down list of the machine's drives: its drive letters on Windows, its mounted
/// volumes elsewhere. A drive stands for its root folder.
class DrivePicker : public QComboBox {
  Q_OBJECT

 public:
  explicit DrivePicker(QWidget* parent = nullptr);

  /// The root folder of the chosen drive.
  QString Drive() const;
  /// Chooses the drive that holds `folder`; false, with nothing changed, when there is none.
  bool SelectDriveOf(const QString& folder);

 private:
  int AddDrive(const QString& root);
};

}  // namespace plindo
