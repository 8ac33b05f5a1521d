/*
 * Exercises the special-labels dialog, which shows four label names in the line edits named in
 * kFields and writes them into Settings on OK. init starts from default Settings with
 * interrupt_label set to "Isr", so lower-casing that shows up in Settings can only come from the
 * dialog. Return moves the focus through the fields in order and then on to OK. OK refuses any
 * empty field with a message and leaves Settings untouched. Cancel, Escape and the close box all
 * reject the dialog without writing.
 */
#include "ui/frm_labels.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <memory>

#include "tests/ui/ui_test_support.h"

namespace plindo {
namespace {

// Object names of the four fields, in the order Return moves through them and the order Labels
// returns the matching Settings values.
const QStringList kFields = {"txtMain", "txtInt", "txtIntLow", "txtIntHigh"};
// The names the dialog starts from; one has a capital that only the dialog would remove.
const QStringList kStartLabels = {"mainline", "Isr", "lopriisr", "hipriisr"};

// Reads the four labels in kFields order, so they compare directly with the field texts and with
// kStartLabels.
QStringList Labels(const Settings& state) {
  return {QString::fromStdString(state.main_label), QString::fromStdString(state.interrupt_label),
          QString::fromStdString(state.interrupt_low_label),
          QString::fromStdString(state.interrupt_high_label)};
}

}  // namespace

class FrmLabelsTest : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();

  void opensWithTheCurrentNamesAndMainSelected();
  void enterMovesAlongTheChainLowerCasingEachField();
  void okWithAnEmptyFieldShowsTheMessageAndChangesNothing_data();
  void okWithAnEmptyFieldShowsTheMessageAndChangesNothing();
  void aSingleSpaceIsAName();
  void cancelLeavesTheNamesAlone_data();
  void cancelLeavesTheNamesAlone();

 private:
  QLineEdit* Field(const QString& name) { return dialog_->findChild<QLineEdit*>(name); }
  // Looks a button up by object name as a plain QWidget, which is all the clicks and focus
  // comparisons need.
  QWidget* Button(const char* name) {
    return dialog_->findChild<QWidget*>(QString::fromLatin1(name));
  }

  // Reset in init. The dialog writes into this object on OK, so the tests read results here after
  // accepting.
  Settings state_;
  std::unique_ptr<frmLabels> dialog_;
};

void FrmLabelsTest::init() {
  // Starts from the defaults, then gives the interrupt label a capital, so its survival in
  // Settings proves nothing was written.
  state_ = Settings();
  state_.interrupt_label = "Isr";
  dialog_ = std::make_unique<frmLabels>(state_);
  dialog_->show();
  QVERIFY(QTest::qWaitForWindowActive(dialog_.get()));
}

void FrmLabelsTest::cleanup() { dialog_.reset(); }

void FrmLabelsTest::opensWithTheCurrentNamesAndMainSelected() {
  QCOMPARE(dialog_->windowTitle(), QStringLiteral("Configure Special Labels"));
  QCOMPARE(dialog_->size(), QSize(209, 257));
  QStringList shown;
  for (const QString& name : kFields) shown << Field(name)->text();
  QCOMPARE(shown, kStartLabels);
  // The dialog opens with focus on the main field and its whole text selected.
  QCOMPARE(QApplication::focusWidget(), Field("txtMain"));
  QCOMPARE(Field("txtMain")->selectedText(), QStringLiteral("mainline"));
}

// Each field gets mixed-case text followed by Return. The field shows the text lower-cased at
// once, for example "IntService" becomes "intservice", and the focus moves on, reaching OK after
// the fourth field.
void FrmLabelsTest::enterMovesAlongTheChainLowerCasingEachField() {
  const QStringList typed = {"Begin", "IntService", "LOW", "High"};
  for (int i = 0; i < kFields.size(); ++i) {
    QLineEdit* field = Field(kFields[i]);
    QCOMPARE(QApplication::focusWidget(), field);
    // The whole text is selected, so typing replaces it.
    QCOMPARE(field->selectedText(), field->text());
    QTest::keyClicks(field, typed[i]);
    QTest::keyClick(field, Qt::Key_Return);
    QCOMPARE(field->text(), typed[i].toLower());
  }
  QCOMPARE(QApplication::focusWidget(), Button("cmdOK"));
  QVERIFY(dialog_->isVisible());
  // Lower-casing and moving the focus write nothing: Settings still hold the starting names, "Isr"
  // included, until OK accepts.
  QCOMPARE(Labels(state_), kStartLabels);

  // Return on the focused OK button accepts the dialog and stores all four lower-cased names.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  QCOMPARE(dialog_->result(), int(QDialog::Accepted));
  QCOMPARE(Labels(state_), (QStringList{"begin", "intservice", "low", "high"}));
}

// One row per field, so each of the four is emptied in its own run while the other three keep
// their names.
void FrmLabelsTest::okWithAnEmptyFieldShowsTheMessageAndChangesNothing_data() {
  QTest::addColumn<QString>("field");
  for (const QString& field : kFields) QTest::newRow(qPrintable(field)) << field;
}

void FrmLabelsTest::okWithAnEmptyFieldShowsTheMessageAndChangesNothing() {
  QFETCH(QString, field);
  Field(field)->clear();
  SeenMessage seen;
  // Records the next message box into seen and answers it, so the click below does not block on a
  // modal box.
  AnswerNextMessage(seen);

  QTest::mouseClick(Button("cmdOK"), Qt::LeftButton);

  QVERIFY(seen.shown);
  QCOMPARE(seen.text, QStringLiteral("Invalid label!\nLabels cannot be null."));
  QCOMPARE(seen.icon, QMessageBox::NoIcon);
  QCOMPARE(seen.title, QStringLiteral("Tolvar"));
  // The dialog stays open with the field still empty. None of the labels reaches Settings,
  // including the three still filled in.
  QVERIFY(dialog_->isVisible());
  QCOMPARE(Field(field)->text(), QString());
  QCOMPARE(Labels(state_), kStartLabels);
}

// Only an empty field is refused: a lone space passes the check and is stored exactly as typed.
void FrmLabelsTest::aSingleSpaceIsAName() {
  Field("txtIntLow")->setText(QStringLiteral(" "));
  QTest::mouseClick(Button("cmdOK"), Qt::LeftButton);
  QCOMPARE(dialog_->result(), int(QDialog::Accepted));
  QCOMPARE(state_.interrupt_low_label, std::string(" "));
}

// The three ways of leaving that must all count as a rejection.
void FrmLabelsTest::cancelLeavesTheNamesAlone_data() {
  QTest::addColumn<QString>("way");
  QTest::newRow("Cancel button") << QStringLiteral("cancel");
  QTest::newRow("Escape key") << QStringLiteral("escape");
  QTest::newRow("close box") << QStringLiteral("close");
}

void FrmLabelsTest::cancelLeavesTheNamesAlone() {
  QFETCH(QString, way);
  // A change confirmed with Return is still dropped when the dialog is rejected afterwards.
  QTest::keyClicks(Field("txtMain"), QStringLiteral("Other"));
  QTest::keyClick(Field("txtMain"), Qt::Key_Return);

  if (way == "cancel") QTest::mouseClick(Button("cmdCancel"), Qt::LeftButton);
  // Escape goes to whichever field holds the focus after Return, here txtInt.
  if (way == "escape") QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
  if (way == "close") dialog_->close();

  QVERIFY(!dialog_->isVisible());
  QCOMPARE(dialog_->result(), int(QDialog::Rejected));
  QCOMPARE(Labels(state_), kStartLabels);
}

}  // namespace plindo

QTEST_MAIN(plindo::FrmLabelsTest)
#include "frm_labels_test.moc"
