#pragma once

#include <QDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include "platform/shell.h"
#include "ui/link_label.h"

namespace plindo {

/// The About box: name, version and description of the program, and the links to the
/// author's mail address and the chip maker's web site.
class frmAbout : public QDialog {
  Q_OBJECT

 public:
  explicit frmAbout(Shell& shell, QWidget* parent = nullptr);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QLabel* AddCaption(const char* name, const QString& text, const QRect& place);
  void OpenMail();
  void OpenWeb();

  Shell& shell_;
  QLabel* Image1;
  QLabel* lblApp;
  QLabel* lblBuild;
  QPlainTextEdit* txtDescription;
  QLabel* lblCopy;
  LinkLabel* lblMail;
  QLabel* lblMicrochip;
  LinkLabel* lblMicroWeb;
  QPushButton* cmdOK;
};

}  // namespace plindo
