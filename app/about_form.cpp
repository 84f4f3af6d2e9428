/*
 * Builds the about dialog in code and answers its clicks. The constructor creates and connects the
 * widgets, then calls RetranslateUi, which runs again at each language change. The version line
 * and the state of the version button are refreshed in showEvent, because they come from
 * program-wide state. Documents and web sites go out through opener_, which the owner supplies.
 */
#include "app/about_form.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/app_state.h"
#include "common/user_dialogs.h"
#include "platform/folders.h"
#include "program/program_icons.h"
#include "program/program_state.h"
#include "program/program_texts.h"
#include "program/version_check.h"

namespace sv {

TfAbout::TfAbout(IVersionCheck& version, TUrlOpener opener, QWidget* parent)
    : QDialog(parent), version_(version), opener_(std::move(opener)) {
  setObjectName("fAbout");
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
  setFixedSize(kWidth, kHeight);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(14, 14, 14, 14);
  layout->setSpacing(8);

  auto* name = new QWidget(this);
  auto* nameRow = new QHBoxLayout(name);
  nameRow->setContentsMargins(0, 0, 0, 0);
  nameRow->setSpacing(0);
  laName1 = new QLabel("Sonavell", name);
  laName2 = new QLabel("64", name);
  laName1->setObjectName("laName1");
  laName2->setObjectName("laName2");
  // Both halves of the name get the same bold 20-point font and differ only in colour. name()
  // gives the "#rrggbb" form, so the second style reads "color: #7fbfff".
  for (auto [label, colour] : {std::pair{laName1, kGold}, std::pair{laName2, QColor(0x7f, 0xbf, 0xff)}}) {
    QFont f = label->font();
    f.setPointSize(20);
    f.setBold(true);
    label->setFont(f);
    label->setStyleSheet(QString("color: %1").arg(colour.name()));
  }
  nameRow->addStretch();
  nameRow->addWidget(laName1);
  nameRow->addWidget(laName2);
  nameRow->addStretch();
  layout->addWidget(name);

  Image1 = new QLabel(this);
  Image1->setObjectName("Image1");
  Image1->setPixmap(ProgramLogo(150, 150));
  Image1->setAlignment(Qt::AlignCenter);
  Image1->setCursor(Qt::PointingHandCursor);
  layout->addWidget(Image1);

  txtVersion = new QLabel(this);
  txtVersion->setObjectName("txtVersion");
  txtVersion->setAlignment(Qt::AlignCenter);
  txtVersion->setTextFormat(Qt::PlainText);
  layout->addWidget(txtVersion);

  btnVersion = new QPushButton(this);
  btnVersion->setObjectName("btnVersion");
  btnSVLNews = new QPushButton(this);
  btnSVLNews->setObjectName("btnSVLNews");
  layout->addWidget(btnVersion);
  layout->addWidget(btnSVLNews);
  layout->addStretch();

  imPartner = new QLabel(this);
  imPartner->setObjectName("imPartner");
  imPartner->setPixmap(PartnerLogo(190, 70));
  imPartner->setAlignment(Qt::AlignCenter);
  imPartner->setCursor(Qt::PointingHandCursor);
  layout->addWidget(imPartner);
  layout->addStretch();

  btnCLose = new QPushButton(this);
  btnCLose->setObjectName("btnCLose");
  layout->addWidget(btnCLose);

  // A QLabel has no clicked signal, so the dialog watches the mouse events of both logos in
  // eventFilter.
  Image1->installEventFilter(this);
  imPartner->installEventFilter(this);
  connect(btnVersion, &QPushButton::clicked, this, &TfAbout::btnVersionClick);
  connect(btnSVLNews, &QPushButton::clicked, this, &TfAbout::btnSVLNewsClick);
  // Closes with result 1, while the Esc key goes through QDialog::reject and gives 0.
  connect(btnCLose, &QPushButton::clicked, this, [this] { done(1); });
  RetranslateUi();
}

// Replaces texts on widgets that already exist, so it can be repeated but must not run before the
// constructor has made them. A new translated text needs its line here, or it keeps the old
// language after a switch.
void TfAbout::RetranslateUi() {
  //% "About"
  setWindowTitle(qtTrId("TfAbout.Caption"));
  //% "New version available?"
  btnVersion->setText(qtTrId("TfAbout.btnVersion"));
  //% "Check for a new version"
  btnVersion->setToolTip(qtTrId("TfAbout.btnVersion.Hint"));
  //% "See version history"
  btnSVLNews->setText(qtTrId("TfAbout.btnSVLNews"));
  //% "Close (ESC)"
  btnCLose->setText(qtTrId("TfAbout.btnCLose"));
  // The hint names the partner's site.
  imPartner->setToolTip(QString::fromStdString(PartnerSite()));
}

void TfAbout::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LanguageChange) RetranslateUi();
  QDialog::changeEvent(event);
}

void TfAbout::showEvent(QShowEvent* event) {
  // With a ProgVersion of "1.2" the line reads "Version 1.2 (64 bit)".
  txtVersion->setText(QString::fromStdString("Version " + ProgVersion + " (64 bit)"));
  btnVersion->setEnabled(!Offline);
  QDialog::showEvent(event);
}

bool TfAbout::eventFilter(QObject* watched, QEvent* event) {
  // The event type is tested first, since only then is the cast to QMouseEvent valid.
  if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
    if (watched == Image1) Image1Click();
    if (watched == imPartner) imPartnerClick();
  }
  // The release is passed on and not consumed, so the label still gets it.
  return QDialog::eventFilter(watched, event);
}

void TfAbout::btnVersionClick() {
  // Offline is tested again here: the button's state dates from the last showing, and this method
  // is public and can be called without the button.
  if (Offline) {
    ShowNoInternetNotice();
    return;
  }
  // The answer is also kept program-wide, not just shown. LatestVersion is asked for only when a
  // newer version was found.
  NewVersionAvailable = version_.IsNewerVersionAvailable();
  const QString text = NewVersionAvailable ? FormatS(StrNewVersionFound(), QString::fromStdString(version_.LatestVersion()))
                                           : StrNothingFound();
  ShowInfoBox(text.toStdString(), false);
}

// Collected afresh at each call, so the version notes and the introduction are looked up with the
// current folders and the current Offline state.
THelpFolders TfAbout::HelpFolders() const { return {DataPath, ProgramFolder(), MakerSite(), Offline}; }

// The version notes lie in the program's own folders: they show without a connection too.
void TfAbout::btnSVLNewsClick() {
  OpenDocumentOrExplain(opener_, VersionNotesDocument(HelpFolders()), kVersionNotesFile);
}

void TfAbout::Image1Click() { OpenWebSite(opener_, MakerSite()); }
void TfAbout::imPartnerClick() { OpenWebSite(opener_, PartnerSite()); }

// Needs the object but not a visible dialog. Language is read at the call, so a language switch
// takes effect at the next opening.
void TfAbout::GetHelpFile() {
  OpenDocumentOrExplain(opener_, HelpDocumentFor(Language, HelpFolders()), kEnglishHelpFile);
}

}  // namespace sv
