/*
 * A framed panel over its parent that reports a long operation as text, bar and percentage.
 * ShowMode picks the widgets and text for a mode, places the panel and shows it; SetPercent,
 * SetProgress and SetText then update it. The text without its wait suffix stays in the label's
 * svBaseText property, from which ShowMode starts each time. A click on the cancel button only
 * goes out as the cancelClicked signal.
 */
#include "app/wait_popup.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/file_names.h"
#include "program/program_icons.h"
#include "program/program_texts.h"

namespace sv {

TWaitPopup::TWaitPopup(QWidget* parent) : QFrame(parent) {
  setObjectName("WaitPopup");
  setFrameShape(QFrame::StyledPanel);
  setAutoFillBackground(true);
  // Qt style sheets write the "::" of a C++ type as "--". The type selector keeps the border off
  // the child labels, which are QFrames too.
  setStyleSheet(QString("sv--TWaitPopup { background: %1; border: 2px solid %2; border-radius: 8px; }")
                    .arg(kDarkSlate.name(), kGold.name()));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(16, 12, 16, 12);
  laText = new QLabel(this);
  laText->setObjectName("laText");
  laText->setTextFormat(Qt::PlainText);
  laText->setWordWrap(true);
  laText->setAlignment(Qt::AlignCenter);
  laText->setStyleSheet("color: white;");
  column->addWidget(laText);
  auto* row = new QHBoxLayout();
  ProgressBar1 = new QProgressBar(this);
  ProgressBar1->setObjectName("ProgressBar1");
  ProgressBar1->setTextVisible(false);
  laPercent = new QLabel(this);
  laPercent->setObjectName("laPercent");
  laPercent->setMinimumWidth(44);
  laPercent->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  laPercent->setStyleSheet(QString("color: %1; font-weight: bold;").arg(kGold.name()));
  row->addWidget(ProgressBar1, 1);
  row->addWidget(laPercent);
  column->addLayout(row);
  btnCancel = new QPushButton(this);
  btnCancel->setObjectName("btnCancelWriting");
  column->addWidget(btnCancel, 0, Qt::AlignCenter);
  connect(btnCancel, &QPushButton::clicked, this, &TWaitPopup::cancelClicked);
  // An explicit hide keeps the popup down when its parent is shown, until ShowMode brings it up.
  hide();
}

void TWaitPopup::ShowMode(int mode, const std::string& name) {
  ProgressBar1->setVisible(mode == kExpanding || mode == kDownloading);
  ProgressBar1->setValue(0);
  laPercent->setVisible(mode == kExpanding || mode == kWriting);
  laPercent->setText("0");
  // Its text is taken at each showing: the popup is built before the stored language is read.
  //% "Cancel writing files"
  btnCancel->setText(qtTrId("TfSVMainWin2.btnCancelWriting"));
  btnCancel->setVisible(mode == kWriting);
  // Starts from the stored text, so kKeepText shows the last one again; reading the label itself
  // would add the wait suffix a second time.
  QString text = laText->property("svBaseText").toString();
  switch (mode) {
    case kExpanding:
      //% "Expanding audio samples from ViXpacked SoundFont"
      text = qtTrId("strlaExpanding") + " " + QString::fromStdString(FileNameOnly(name));
      break;
    case kWriting: {
      // The at sign stands for "&" in the name (as in the sequencer's texts).
      QString shown = QString::fromStdString(FileNameOnly(name)).replace('&', '@');
      //% "Writing file \"%s\""
      text = FormatS(qtTrId("strlaWritingFile"), shown);
      break;
    }
    case kNewVersion:
      //% "A new version is available. Downloading"
      text = qtTrId("strlaNewVersion");
      break;
    case kDownloading:
      //% "Downloading ... "
      text = qtTrId("strlaDownloading");
      break;
    case kFinalizing:
      //% "Finalizing ... "
      text = qtTrId("strlaFinalizing");
      break;
    default:
      break;
  }
  laText->setProperty("svBaseText", text);
  //% " - please wait ..."
  laText->setText(text + qtTrId("strlaPleaseWait"));
  if (QWidget* p = parentWidget()) {
    // A parent 800 wide gives a popup of 520 at x 140; one 500 wide gives 460 at x 20.
    resize(std::min(520, p->width() - 40), sizeHint().height());
    move((p->width() - width()) / 2, 150);
  }
  show();
  raise();
  // Lets the popup paint before the caller goes on with its work; handlers of other waiting events
  // run inside this call too.
  QApplication::processEvents();
}

void TWaitPopup::SetPercent(int percent) {
  laPercent->setText(QString("%1%").arg(percent));
  ProgressBar1->setValue(percent);
}

void TWaitPopup::SetProgress(int value, int maximum) {
  ProgressBar1->setRange(0, maximum);
  ProgressBar1->setValue(value);
}

void TWaitPopup::SetText(const QString& text) {
  laText->setProperty("svBaseText", text);
  laText->setText(text);
}

}  // namespace sv
