/*
 * Builds the fixed-size About box by hand: captions placed at fixed pixel spots, a read-only
 * description tinted like the dialog face, two self-sizing link labels and an OK button. The links
 * hand their address to the platform shell through the Shell passed to the constructor, with a
 * busy object in scope for each call. An event filter on the description and an overridden key
 * handler work together so Enter closes the box and Escape does not.
 */
#include "ui/frm_about.h"

#include <QKeyEvent>
#include <QUrl>

#include "plindo/version.h"
#include "ui/busy_pointer.h"
#include "ui/center_on_screen.h"
#include "ui/external_launch.h"
#include "ui/form_font.h"

namespace plindo {
namespace {

// The author's mail address, opened by the mail link.
constexpr char kAuthorMail[] = "plindo@tolvar.example";
// The chip maker's web site, opened by the web link, which shows its host name.
constexpr char kChipMakerWeb[] = "https://www.microchip.com";

// Paragraphs are separated by an empty line; sentences follow each other directly.
constexpr char kDescription[] =
    "   This utility generates a program hierarchy for a Microchip format assembly (ASM) file."
    "  It is meant for use with another author's assembler utility but should also work with"
    " other projects."
    "\r\n\r\n"
    "The hierarchy is written into the file after a line that holds \"Program Hierarchy\", or"
    " copied to the clipboard when the file has no such line."
    "\r\n\r\n"
    "All attempts have been made to ensure the stability of this software."
    "  However, the author is not responsible for any data loss as a result of using this"
    " utility.";

// The font is taken by value, so the caller's font stays as it was and only the returned copy is
// resized and made bold.
QFont BoldFont(QFont font, qreal points) {
  font.setPointSizeF(points);
  font.setBold(true);
  return font;
}

}  // namespace

// The fixed-size hint together with setFixedSize below keeps the box from being resized, so the
// hard-coded geometries stay valid.
frmAbout::frmAbout(Shell& shell, QWidget* parent)
    : QDialog(parent, Qt::MSWindowsFixedSizeDialogHint), shell_(shell) {
  setObjectName(QStringLiteral("frmAbout"));
  setWindowTitle(QStringLiteral("About Tolvar"));
  // Set before any child is made, so each caption inherits the form font unless it gets its own,
  // as lblApp and lblBuild do.
  UseFormFont(this);
  setFixedSize(415, 264);

  Image1 = AddCaption("Image1", QString(), {16, 16, 32, 32});
  // The picture is scaled to the 32 by 32 caption while keeping its aspect ratio, so a non-square
  // image is letterboxed rather than stretched.
  Image1->setPixmap(QPixmap(QStringLiteral(":/plindo.png"))
                        .scaled(32, 32, Qt::KeepAspectRatio, Qt::SmoothTransformation));
  lblApp =
      AddCaption("lblApp", QStringLiteral("Plindo v%1.%2").arg(kVersionMajor).arg(kVersionMinor),
                 {64, 16, 173, 29});
  QFont app_font = BoldFont(font(), 18);
  app_font.setFamily(QStringLiteral("Comic Sans MS"));
  lblApp->setFont(app_font);
  // The revision is padded to two digits with a leading zero: revision 7 shows as "(Build 07)",
  // revision 123 as "(Build 123)".
  lblBuild = AddCaption("lblBuild",
                        QStringLiteral("(Build %1)").arg(kVersionRevision, 2, 10, QLatin1Char('0')),
                        {248, 28, 93, 17});
  lblBuild->setFont(BoldFont(font(), 9.75));

  txtDescription = new QPlainTextEdit(this);
  txtDescription->setObjectName(QStringLiteral("txtDescription"));
  txtDescription->setReadOnly(true);
  txtDescription->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The description's "\r\n\r\n" breaks become empty lines between paragraphs in the plain text
  // view.
  txtDescription->setPlainText(QString::fromLatin1(kDescription));
  txtDescription->setGeometry(64, 60, 337, 141);
  QPalette face = txtDescription->palette();
  // The text area's base takes the button color, so the read-only description looks like part of
  // the dialog face rather than an input field.
  face.setColor(QPalette::Base, face.color(QPalette::Button));
  txtDescription->setPalette(face);
  // Routes the description's events through eventFilter below, which moves focus away from it.
  txtDescription->installEventFilter(this);

  lblCopy = AddCaption("lblCopy", QStringLiteral("Freeware"), {64, 212, 105, 13});
  lblMicrochip =
      AddCaption("lblMicrochip", QStringLiteral("Microchip is a trademark of Microchip Technology"),
                 {64, 232, 137, 29});
  lblMicrochip->setWordWrap(true);

  // The links keep their places but size themselves, so the whole address always shows.
  lblMail = new LinkLabel(QString::fromLatin1(kAuthorMail), this);
  lblMail->setObjectName(QStringLiteral("lblMail"));
  lblMail->move(212, 212);
  lblMail->adjustSize();
  connect(lblMail, &LinkLabel::Clicked, this, &frmAbout::OpenMail);
  // The label shows only the host part of the web address, while OpenWeb opens the full address.
  lblMicroWeb = new LinkLabel(QUrl(QString::fromLatin1(kChipMakerWeb)).host(), this);
  lblMicroWeb->setObjectName(QStringLiteral("lblMicroWeb"));
  lblMicroWeb->move(212, 240);
  lblMicroWeb->adjustSize();
  connect(lblMicroWeb, &LinkLabel::Clicked, this, &frmAbout::OpenWeb);

  cmdOK = new QPushButton(QStringLiteral("&OK"), this);
  cmdOK->setObjectName(QStringLiteral("cmdOK"));
  cmdOK->setGeometry(328, 220, 73, 25);
  connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);

  // Tab order runs from the description to OK; since the description hands its focus on, OK is
  // where focus ends up.
  setTabOrder(txtDescription, cmdOK);
  cmdOK->setFocus();
  CenterOnScreen(this);
}

// Creates a plain label owned by the dialog, names it and places it at a fixed rectangle; the
// dialog's font applies unless the caller sets another.
QLabel* frmAbout::AddCaption(const char* name, const QString& text, const QRect& place) {
  auto* caption = new QLabel(text, this);
  caption->setObjectName(QString::fromLatin1(name));
  caption->setGeometry(place);
  return caption;
}

bool frmAbout::eventFilter(QObject* watched, QEvent* event) {
  // The description never keeps the focus, so Enter always closes the box.
  if (watched == txtDescription && event->type() == QEvent::FocusIn) cmdOK->setFocus();
  // The event is still passed on, so the description handles its focus normally after focus is
  // moved.
  return QDialog::eventFilter(watched, event);
}

void frmAbout::keyPressEvent(QKeyEvent* event) {
  // There is no cancel button, so Escape does nothing.
  if (event->key() == Qt::Key_Escape) return;
  QDialog::keyPressEvent(event);
}

// The busy object lives until the function returns, so it spans the whole shell call.
void frmAbout::OpenMail() {
  const BusyPointer busy;
  // The mail link is opened as a mailto URL built from the address constant.
  ShellOpen(this, shell_, std::string("mailto:") + kAuthorMail);
}

void frmAbout::OpenWeb() {
  const BusyPointer busy;
  OpenBrowser(this, shell_, kChipMakerWeb);
}

}  // namespace plindo
