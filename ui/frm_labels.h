#pragma once

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <array>
#include <string>

#include "engine/analysis_state.h"
#include "ui/label_field.h"

namespace plindo {

/// The special labels dialog: edits the four special label names of the analysis state,
/// which change only when OK finds every field filled.
class frmLabels : public QDialog {
  Q_OBJECT

 public:
  explicit frmLabels(AnalysisState& state, QWidget* parent = nullptr);

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  struct Field {
    LabelField* field;
    std::string AnalysisState::*label;
  };

  LabelField* AddRow(QLabel*& caption, const char* caption_name, const char* caption_text,
                     const char* field_name, int top, int caption_width);
  QPushButton* AddButton(const char* name, const char* text, int left);
  std::array<Field, 4> Fields() const;
  void Confirm();

  AnalysisState& state_;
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
