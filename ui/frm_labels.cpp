/*
 * A fixed-size dialog edits the four special label names. Each row is a bold caption over a
 * LabelField, laid out at fixed pixel positions. Fields() pairs each field with its Settings
 * member, so loading in the constructor and saving in Confirm walk the same table. Enter in a
 * field moves to the next one through SetEnterNext, and keyPressEvent makes Enter on a button
 * click it.
 */
#include "ui/frm_labels.h"

#include <QKeyEvent>

#include "ui/center_on_screen.h"
#include "ui/form_font.h"
#include "ui/latin1.h"
#include "ui/message_box.h"

namespace plindo {

frmLabels::frmLabels(Settings& settings, QWidget* parent)
    : QDialog(parent, Qt::MSWindowsFixedSizeDialogHint), settings_(settings) {
  setObjectName(QStringLiteral("frmLabels"));
  setWindowTitle(QStringLiteral("Configure Special Labels"));
  UseFormFont(this);
  setFixedSize(209, 257);
  // Rows are 52 pixels apart, at tops 20, 72, 124 and 176, with each field placed 20 pixels below
  // its caption.
  txtMain = AddRow(lblMain, "lblMain", "Mainline Code", "txtMain", 20, 101);
  txtInt = AddRow(lblInt, "lblInt", "Interrupt Code (Single Level)", "txtInt", 72, 169);
  txtIntLow = AddRow(lblIntLow, "lblIntLow", "Interrupt Code (Low Level)", "txtIntLow", 124, 169);
  txtIntHigh =
      AddRow(lblIntHigh, "lblIntHigh", "Interrupt Code (High Level)", "txtIntHigh", 176, 169);
  cmdOK = AddButton("cmdOK", "&OK", 12);
  cmdCancel = AddButton("cmdCancel", "&Cancel", 104);
  connect(cmdOK, &QPushButton::clicked, this, &frmLabels::Confirm);
  connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);

  txtMain->SetEnterNext(txtInt);
  txtInt->SetEnterNext(txtIntLow);
  txtIntLow->SetEnterNext(txtIntHigh);
  txtIntHigh->SetEnterNext(cmdOK);
  setTabOrder(txtMain, txtInt);
  setTabOrder(txtInt, txtIntLow);
  setTabOrder(txtIntLow, txtIntHigh);
  setTabOrder(txtIntHigh, cmdOK);
  setTabOrder(cmdOK, cmdCancel);

  // Settings hold the labels as Latin-1 bytes; FromLatin1 turns them into the text shown.
  for (const Field& row : Fields()) row.field->setText(FromLatin1(settings_.*row.label));
  txtMain->setFocus();
  CenterOnScreen(this);
}

LabelField* frmLabels::AddRow(QLabel*& caption, const char* caption_name, const char* caption_text,
                              const char* field_name, int top, int caption_width) {
  caption = new QLabel(QString::fromLatin1(caption_text), this);
  caption->setObjectName(QString::fromLatin1(caption_name));
  QFont bold = caption->font();
  bold.setBold(true);
  caption->setFont(bold);
  caption->setGeometry(12, top, caption_width, 13);
  auto* field = new LabelField(this);
  field->setObjectName(QString::fromLatin1(field_name));
  field->setGeometry(32, top + 20, 149, 19);
  return field;
}

QPushButton* frmLabels::AddButton(const char* name, const char* text, int left) {
  auto* button = new QPushButton(QString::fromLatin1(text), this);
  button->setObjectName(QString::fromLatin1(name));
  // Neither button is the default: Enter presses only the button that has the focus.
  button->setAutoDefault(false);
  button->setGeometry(left, 232, 81, 21);
  return button;
}

std::array<frmLabels::Field, 4> frmLabels::Fields() const {
  // The order runs top to bottom and is the same for loading and saving.
  return {{{txtMain, &Settings::main_label},
           {txtInt, &Settings::interrupt_label},
           {txtIntLow, &Settings::interrupt_low_label},
           {txtIntHigh, &Settings::interrupt_high_label}}};
}

void frmLabels::keyPressEvent(QKeyEvent* event) {
  auto* button = qobject_cast<QPushButton*>(focusWidget());
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  // With neither button a default, Enter clicks only a focused button; every other key, including
  // Escape, goes to QDialog.
  if (enter && button != nullptr) {
    button->click();
    return;
  }
  QDialog::keyPressEvent(event);
}

void frmLabels::Confirm() {
  const std::array<Field, 4> fields = Fields();
  // Every field is checked before any is written, so one empty field leaves all four settings
  // unchanged.
  for (const Field& row : fields) {
    if (row.field->text().isEmpty()) {
      ShowMessage(this, QStringLiteral("Invalid label!\nLabels cannot be null."));
      return;
    }
  }
  for (const Field& row : fields) settings_.*row.label = ToLatin1(row.field->text());
  accept();
}

}  // namespace plindo
