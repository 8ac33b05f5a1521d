#pragma once

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <array>
#include <string>

#include "engine/common/settings.h"
#include "ui/label_field.h"

namespace plindo {

/// The special labels dialog: edits the four special label names of the settings, which
/// change only when OK finds every field filled.
class frmLabels : public QDialog {
  Q_OBJECT

 public:
  explicit frmLabels(Settings& settings, QWidget* parent = nullptr);

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  struct Field {
    LabelField* field;
    std::string Settings::*label;
  };

  LabelField* AddRow(QLabel*& caption, const char* caption_name, const char* caption_text,
                     const char* field_name, int top, int caption_width);
  QPushButton* AddButton(const char* name, const char* text, int left);
  std::array<Field, 4> Fields() const;
  void Confirm();

  Settings& settings_;
  QLabel* lblMain;
  LabelField* txtMain;
  QLabel* lblInt;
  LabelField* txtInt;
  QLabel* lblIntLow;
  LabelField* txtIntLow;
  QLabel* lblIntHigh;
  LabelField* txtIntHigh;
  QPushButton* cmdOK;
  QPushButton* cmdCancel;
};

}  // namespace plindo
