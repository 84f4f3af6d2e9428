#include "app/main_window.h"

#include <QAction>
#include <QCloseEvent>
#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/about_form.h"
#include "app/program_icons.h"
#include "app/program_state.h"
#include "app/program_texts.h"
#include "common/file_names.h"
#include "song/midi_io.h"

namespace sv {

TfSVMainWin2* fSVMainWin2 = nullptr;

namespace {

constexpr int kTopWidth = 900;
constexpr int kSideColumnWidth = 176;
constexpr const char* kTabProperty = "svTab";
constexpr const char* kHeightProperty = "svExtraHeight";

QWidget* PlaceholderArea(QWidget* parent, const char* name, int minHeight) {
  auto* f = new QFrame(parent);
  f->setObjectName(name);
  f->setFrameShape(QFrame::StyledPanel);
  f->setMinimumHeight(minHeight);
  return f;
}

}  // namespace

TfSVMainWin2::TfSVMainWin2(TMainWindowEnv env, QWidget* parent) : QMainWindow(parent), env_(std::move(env)) {
  setObjectName("fSVMainWin2");
  setWindowIcon(ProgramIcon());
  MainTimer1 = new QTimer(this);
  MainTimer1->setSingleShot(true);
  MainTimer1->setInterval(500);
  connect(MainTimer1, &QTimer::timeout, this, &TfSVMainWin2::MainTimer1Timer);
  TrayIcon = new QSystemTrayIcon(ProgramIcon(), this);
  TrayIcon->setToolTip("Sonavell");
  connect(TrayIcon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason r) { TrayIconActivated(r); });
  BuildLayout();
  RetranslateUi();
}

TfSVMainWin2::~TfSVMainWin2() {
  MidiIO.reset();
  ReleaseSoundFonts();
  if (fAbout == about_.get()) fAbout = nullptr;
  if (fSVMainWin2 == this) fSVMainWin2 = nullptr;
}

void TfSVMainWin2::CreateForms() {
  about_ = std::make_unique<TfAbout>(*env_.Version, env_.OpenUrl, this);
  fAbout = about_.get();
}

void TfSVMainWin2::BuildLayout() {
  auto* central = new QWidget(this);
  auto* column = new QVBoxLayout(central);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);

  layTop = new QWidget(central);
  layTop->setObjectName("layTop");
  layTop->setFixedHeight(WindowBaseHeight);
  layTop->setMinimumWidth(kTopWidth);
  auto* top = new QHBoxLayout(layTop);
  top->setContentsMargins(8, 8, 8, 8);
  top->setSpacing(8);

  auto* side = new QWidget(layTop);
  side->setObjectName("laySideButtons");
  side->setFixedWidth(kSideColumnWidth);
  auto* sideColumn = new QVBoxLayout(side);
  sideColumn->setContentsMargins(0, 0, 0, 0);
  sideColumn->setSpacing(4);
  btnOptions1 = AddSideButton(side, "btnOptions1", kTabOptions, 390, 1);
  btnPlaylist = AddSideButton(side, "btnPlaylist", kTabFiles, 442, 2);
  btnChnlCtrl = AddSideButton(side, "btnChnlCtrl", kTabMidiChannels, 442, 3);
  btnEffects = AddSideButton(side, "btnEffects", kTabMainEffects, 375, 4);
  btnAudioFile = AddSideButton(side, "btnAudioFile", kTabAudioFile, 290, 5);
  btnSFVX = AddSideButton(side, "btnSFVX", kTabSFVX, 425, 6);
  btnLyrics = AddSideButton(side, "btnLyrics", kTabLyrics, 442, 7);
  btnTracksList = AddSideButton(side, "btnTracksList", -1, 0, 0);
  sideColumn->addStretch();
  btnExit = new QPushButton(side);
  btnExit->setObjectName("btnExit");
  btnExit->setMinimumHeight(30);
  connect(btnExit, &QPushButton::clicked, this, &QWidget::close);
  sideColumn->addWidget(btnExit);
  top->addWidget(side);

  auto* right = new QVBoxLayout();
  right->setSpacing(6);
  layMasterControls = PlaceholderArea(layTop, "layMasterControls", 150);
  right->addWidget(layMasterControls, 1);
  auto* fileRow = new QHBoxLayout();
  laFileName = new QLabel(layTop);
  laFileName->setObjectName("laFileName");
  laFileName->setTextFormat(Qt::PlainText);
  QFont nameFont = laFileName->font();
  nameFont.setPointSizeF(nameFont.pointSizeF() * 1.25);
  nameFont.setBold(true);
  laFileName->setFont(nameFont);
  laFileName->setStyleSheet(QString("color: %1").arg(kGold.name()));
  btnChooseSF2 = new QPushButton(layTop);
  btnChooseSF2->setObjectName("btnChooseSF2");
  btnChooseSF2->setMinimumWidth(220);
  fileRow->addWidget(laFileName, 1);
  fileRow->addWidget(btnChooseSF2);
  right->addLayout(fileRow);
  layTransport = PlaceholderArea(layTop, "layTransport", 40);
  right->addWidget(layTransport);
  layOverview = PlaceholderArea(layTop, "layOverview", 64);
  right->addWidget(layOverview);
  top->addLayout(right, 1);
  column->addWidget(layTop);

  TabControl1 = new QStackedWidget(central);
  TabControl1->setObjectName("TabControl1");
  // Pages are cut off rather than forcing the window taller: the window's height is the tab's.
  TabControl1->setMinimumSize(1, 1);
  static constexpr const char* kPageNames[kTabCount] = {"tabFiles", "tabMainEffects", "tabMidiChannels", "tabAudioFile",
                                                        "tabSFVX", "tabLyrics", "tabOptions"};
  for (int i = 0; i < kTabCount; ++i) {
    Tabs[i] = new QWidget(TabControl1);
    Tabs[i]->setObjectName(kPageNames[i]);
    TabControl1->addWidget(Tabs[i]);
  }
  TabControl1->hide();
  column->addWidget(TabControl1, 1);
  setCentralWidget(central);
  UpdateMinimumSize();
  resize(kTopWidth, WindowBaseHeight);
}

QToolButton* TfSVMainWin2::AddSideButton(QWidget* parent, const char* name, int tab, int extraHeight, int altKey) {
  auto* b = new QToolButton(parent);
  b->setObjectName(name);
  b->setCheckable(true);
  b->setToolButtonStyle(Qt::ToolButtonTextOnly);
  b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  b->setMinimumHeight(30);
  b->setProperty(kTabProperty, tab);
  b->setProperty(kHeightProperty, extraHeight);
  auto* glow = new QGraphicsDropShadowEffect(b);
  glow->setColor(kGold);
  glow->setBlurRadius(14);
  glow->setOffset(0, 0);
  glow->setEnabled(false);
  b->setGraphicsEffect(glow);
  parent->layout()->addWidget(b);
  connect(b, &QToolButton::clicked, this, [this, b] { SideButtonClick(b); });
  if (altKey > 0) {
    auto* action = new QAction(this);
    action->setObjectName(QString(name) + "Action");
    action->setShortcut(QKeySequence(Qt::ALT | static_cast<Qt::Key>(Qt::Key_0 + altKey)));
    connect(action, &QAction::triggered, this, [this, b] {
      if (!b->isEnabled()) return;
      b->setChecked(true);
      SideButtonClick(b);
    });
    addAction(action);
  }
  return b;
}

void TfSVMainWin2::RetranslateUi() {
  //% "1 Options"
  btnOptions1->setText(qtTrId("TfSVMainWin2.btnOptions1"));
  //% "2 Files and Playlists"
  btnPlaylist->setText(qtTrId("TfSVMainWin2.btnPlaylist"));
  //% "3 MIDI Channels"
  btnChnlCtrl->setText(qtTrId("TfSVMainWin2.btnChnlCtrl"));
  //% "4 Main Effects"
  btnEffects->setText(qtTrId("TfSVMainWin2.btnEffects"));
  //% "5 Create audio file"
  btnAudioFile->setText(qtTrId("TfSVMainWin2.btnAudioFile"));
  //% "6 Install SFVX file"
  btnSFVX->setText(qtTrId("TfSVMainWin2.btnSFVX"));
  //% "7 Lyrics"
  btnLyrics->setText(qtTrId("TfSVMainWin2.btnLyrics"));
  //% "Tracks && Notes"
  btnTracksList->setText(qtTrId("TfSVMainWin2.btnTracksList"));
  //% "EXIT"
  btnExit->setText(qtTrId("TfSVMainWin2.btnExit"));
  //% "Choose the default SoundFont"
  btnChooseSF2->setToolTip(qtTrId("TfSVMainWin2.btnChooseSF2.Hint"));
  NoFileText = StrNoFileLoadedYet();
  ShowFileName();
}

void TfSVMainWin2::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LanguageChange) RetranslateUi();
  QMainWindow::changeEvent(event);
}

void TfSVMainWin2::ShowFileName() {
  laFileName->setText(MidiIO ? QString::fromStdString(FileNameOnly(MidiIO->Filename)) : NoFileText);
}

void TfSVMainWin2::UpdateButtons(QToolButton* aButton) {
  for (QToolButton* b : {btnOptions1, btnPlaylist, btnChnlCtrl, btnEffects, btnAudioFile, btnSFVX, btnLyrics, btnTracksList}) {
    if (b != aButton) b->setChecked(false);
    b->graphicsEffect()->setEnabled(b->isChecked());
  }
}

void TfSVMainWin2::SideButtonClick(QToolButton* button) {
  UpdateButtons(button);
  const int tab = button->property(kTabProperty).toInt();
  if (tab < 0) return;
  const bool normal = !(windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen));
  if (button->isChecked()) {
    TabControl1->setCurrentIndex(tab);
    TabControl1->show();
    const int wanted = WindowBaseHeight + button->property(kHeightProperty).toInt();
    if (normal && height() < wanted) resize(width(), wanted);
  } else {
    TabControl1->hide();
    if (normal) resize(width(), WindowBaseHeight);
  }
  UpdateMinimumSize();
}

QToolButton* TfSVMainWin2::SideButtonOfTab(int tab) const {
  for (QToolButton* b : {btnOptions1, btnPlaylist, btnChnlCtrl, btnEffects, btnAudioFile, btnSFVX, btnLyrics})
    if (b->property(kTabProperty).toInt() == tab) return b;
  return nullptr;
}

int TfSVMainWin2::ActiveTab() const {
  for (int tab = 0; tab < kTabCount; ++tab)
    if (QToolButton* b = SideButtonOfTab(tab); b != nullptr && b->isChecked()) return tab;
  return -1;
}

void TfSVMainWin2::UpdateMinimumSize() {
  const int width = btnPlaylist->isChecked() ? std::max(Tabs[kTabFiles]->minimumSizeHint().width(), kTopWidth) : kTopWidth;
  setMinimumSize(width, WindowBaseHeight);
}

void TfSVMainWin2::TrayIconActivated(int reason) {
  if (reason != QSystemTrayIcon::Trigger) return;
  if (isVisible()) {
    hide();
  } else {
    show();
    raise();
    activateWindow();
  }
}

}  // namespace sv
