/*
 * Builds the main window's widgets and runs the side buttons that open the pages below the top
 * panel. The constructor lays out the controls first, then makes the SoundFont, transport and live
 * controllers that work on them, and fills in the texts last. The other views are added later
 * through CreateForms. A side button carries its page number and the room that page needs as Qt
 * properties, and the click handler, the tab lookups and the size calculation read them back. A
 * click settles which button stays pressed, shows or hides the page stack, and then sets the
 * window's minimum size from the open page. The destructor stops sound first and then takes the
 * window's own objects out of the engine.
 */
#include "app/main_window.h"

#include <QAction>
#include <QCloseEvent>
#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QGuiApplication>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QStackedWidget>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/about_form.h"
#include "app/gui_render_host.h"
#include "app/master_controls.h"
#include "app/meter_widgets.h"
#include "app/options_frame.h"
#include "app/midi_save.h"
#include "app/overview_box.h"
#include "app/wait_popup.h"
#include "browser/elided_label.h"
#include "browser/files_tab_frame.h"
#include "browser/files_tab_host.h"
#include "browser/level_queue.h"
#include "browser/font_dialog.h"
#include "browser/lyrics_form.h"
#include "browser/lyrics_form2.h"
#include "browser/preset_choosers.h"
#include "browser/sfvx_files_frame.h"
#include "browser/soundfont_chooser.h"
#include "browser/soundfont_manager.h"
#include "song/id3v2.h"
#include "program/engine_events.h"
#include "program/program_icons.h"
#include "program/transport_actions.h"
#include "program/program_state.h"
#include "program/program_texts.h"
#include "common/app_state.h"
#include "common/file_names.h"
#include "song/midi_io.h"

namespace sv {

namespace {

// Both the least width of the top panel and the narrowest width of the whole window, whichever
// page is open.
constexpr int kTopWidth = 1000;
constexpr int kMasterControlsWidth = 300;
constexpr int kSideColumnWidth = 176;
// Names of the dynamic properties that AddSideButton stores on a button: its page number (-1 for
// none) and the height in pixels its page gets below the top panel.
constexpr const char* kTabProperty = "svTab";
constexpr const char* kHeightProperty = "svExtraHeight";

// Makes an empty framed panel that its parent owns. Only the minimum height is set here; the
// caller fixes the width.
QWidget* PlaceholderArea(QWidget* parent, const char* name, int minHeight) {
  auto* f = new QFrame(parent);
  f->setObjectName(name);
  f->setFrameShape(QFrame::StyledPanel);
  f->setMinimumHeight(minHeight);
  return f;
}

// The stack of pages asks for no room of its own, not even through a page whose height follows its
// width: that would make the stack as tall as its tallest page (the channel strips' page, hidden or
// not) and squeeze the top panel under it. The window's minimum gives the open page its room.
class TPageStack final : public QStackedWidget {
 public:
  using QStackedWidget::QStackedWidget;
  bool hasHeightForWidth() const override { return false; }
};

}  // namespace

// env is moved into env_, so engine_ and events_ must bind through env_. That works because the
// header declares env_ before them, and members are initialized in the order of declaration.
TfSVMainWin2::TfSVMainWin2(TMainWindowEnv env, QWidget* parent)
    : QMainWindow(parent), env_(std::move(env)), engine_(*env_.Engine), events_(*env_.Events), arrSettings_(engine_) {
  setObjectName("fSVMainWin2");
  setWindowIcon(ProgramIcon());
  MainTimer1 = new QTimer(this);
  MainTimer1->setObjectName("MainTimer1");
  // Single shot: each run has to be started anew. What a run does depends on MainTimerTag when it
  // fires.
  MainTimer1->setSingleShot(true);
  MainTimer1->setInterval(500);
  connect(MainTimer1, &QTimer::timeout, this, &TfSVMainWin2::MainTimer1Timer);
  closeLater_ = new QTimer(this);
  closeLater_->setSingleShot(true);
  closeLater_->setInterval(50);
  connect(closeLater_, &QTimer::timeout, this, &QWidget::close);
  TrayIcon = new QSystemTrayIcon(ProgramIcon(), this);
  TrayIcon->setObjectName("TrayIcon");
  TrayIcon->setToolTip("Sonavell");
  // The slot takes a plain int, so the header gets by with a forward declaration of
  // QSystemTrayIcon.
  connect(TrayIcon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason r) { TrayIconActivated(r); });
  BuildLayout();
  CreateSoundFontController();
  // The fallback is stored in env_ itself, before the transport is given the factory.
  if (!env_.OpenDevice) env_.OpenDevice = DefaultDeviceFactory();
  transport_ = std::make_unique<TTransportController>(engine_, *this, env_.OpenDevice);
  // Comes after the transport because it takes the transport's render host and level queue.
  // ILiveView is a private base, so the conversion has to be made here; make_unique, being outside
  // the class, could not do it.
  live_ = std::make_unique<TLiveController>(
      engine_, static_cast<ILiveView&>(*this), transport_->RenderHost(), transport_->VolLevelQueue(),
      env_.CreateMidiIn ? env_.CreateMidiIn : std::function<std::unique_ptr<IMidiIn>()>(CreateAlsaMidiIn), env_.OpenUrl);
  // The transport's controls and their mirrors follow every change of the transport, live mode's too.
  connect(&events_, &TEngineEvents::transportChanged, this, &TfSVMainWin2::EnableTransport);
  arrSettings_.SetStrips(&strips_);
  // Needs the side buttons, the SoundFont caption and transportActions_, all made by BuildLayout.
  RetranslateUi();
  EnableTransport();
}

// The engine belongs to the environment and not to the window, so each pointer it holds into the
// window is cleared here. Each one is compared first: a view, song or picker that someone else has
// set since then stays.
TfSVMainWin2::~TfSVMainWin2() {
  if (engine_.MP3View == &mp3LengthView_) engine_.MP3View = nullptr;
  // Live mode and playback end while the strips, the file views and the song still exist; those
  // are taken down only afterwards.
  live_->Stop();
  transport_->StopPlayback();
  DestroyFilesViews();
  FreeChannelStrips();
  // The lookup reads the song's drum flags: it must not keep the freed one.
  if (engine_.PresetLookup.Context.Song == MidiIO.get()) engine_.PresetLookup.Context.Song = nullptr;
  MidiIO.reset();
  soundFonts_->ReleaseSoundFonts();
  // The picker itself is freed after this body, with the other members, so the lookup has to let
  // go of it now.
  if (engine_.PresetLookup.Context.Picker == presetPicker_.get()) engine_.PresetLookup.Context.Picker = nullptr;
}

void TfSVMainWin2::CreateForms() {
  about_ = std::make_unique<TfAbout>(*env_.Version, env_.OpenUrl, this);
  CreateFilesViews();
  CreateKaraokeViews();
  CreateSoundFontViews();
  CreateNoteStripViews();
  CreateEffectsViews();
  CreateCommandViews();
  CreateOptionsViews();
  CreateAudioFileViews();
  CreateTagViews();
  CreateSFVXViews();
  CreateLiveViews();
}

// Makes the fixed top panel and the page stack under it. Qt parents own the widgets, and the raw
// pointer members only refer to them. Some rows stay empty here and are filled by BuildTransport
// or by the views created later.
void TfSVMainWin2::BuildLayout() {
  auto* central = new QWidget(this);
  auto* column = new QVBoxLayout(central);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);

  layTop = new QWidget(central);
  layTop->setObjectName("layTop");
  // The fixed height equals the window's height without an open page, so whatever the window has
  // beyond it belongs to the page stack.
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
  // The last three arguments are the page, the height it gets below the top panel, and the digit
  // of the Alt shortcut: this button opens kTabOptions with 390 pixels on Alt+1.
  btnOptions1 = AddSideButton(side, "btnOptions1", kTabOptions, 390, 1);
  btnPlaylist = AddSideButton(side, "btnPlaylist", kTabFiles, 442, 2);
  btnChnlCtrl = AddSideButton(side, "btnChnlCtrl", kTabMidiChannels, 442, 3);
  btnEffects = AddSideButton(side, "btnEffects", kTabMainEffects, 375, 4);
  btnAudioFile = AddSideButton(side, "btnAudioFile", kTabAudioFile, 290, 5);
  btnSFVX = AddSideButton(side, "btnSFVX", kTabSFVX, 425, 6);
  btnLyrics = AddSideButton(side, "btnLyrics", kTabLyrics, 442, 7);
  // No page and no shortcut: SideButtonClick handles this button before it looks at page numbers.
  btnTracksList = AddSideButton(side, "btnTracksList", -1, 0, 0);
  sideColumn->addStretch();
  btnExit = new QPushButton(side);
  btnExit->setObjectName("btnExit");
  btnExit->setMinimumHeight(30);
  connect(btnExit, &QPushButton::clicked, this, &QWidget::close);
  sideColumn->addWidget(btnExit);
  top->addWidget(side);

  // The master controls, then the song: its name and SoundFont, the transport, the overview.
  layMasterControls = PlaceholderArea(layTop, "layMasterControls", 150);
  layMasterControls->setFixedWidth(kMasterControlsWidth);
  top->addWidget(layMasterControls);

  auto* songColumn = new QVBoxLayout();
  songColumn->setSpacing(6);
  auto* fileRow = new QHBoxLayout();
  laFileName = new TElidedLabel(layTop);
  laFileName->setObjectName("laFileName");
  // Without this QLabel would guess the format, and a file name that contains markup could be
  // shown as rich text.
  laFileName->setTextFormat(Qt::PlainText);
  QFont nameFont = laFileName->font();
  nameFont.setPointSizeF(nameFont.pointSizeF() * 1.25);
  nameFont.setBold(true);
  laFileName->setFont(nameFont);
  laFileName->setStyleSheet(QString("color: %1").arg(kGold.name()));
  laFileName->setMinimumWidth(80);
  fileRow->addWidget(laFileName, 1);
  // The program's and the SoundFont partner's logos open their web sites.
  imLogo = new QLabel(layTop);
  imLogo->setObjectName("imLogo");
  imLogo->setPixmap(ProgramLogo(24, 24));
  imPartnerLogo = new QLabel(layTop);
  imPartnerLogo->setObjectName("imPartnerLogo");
  imPartnerLogo->setPixmap(PartnerLogo(140, 24));
  for (QLabel* logo : {imLogo, imPartnerLogo}) fileRow->addWidget(logo);
  songColumn->addLayout(fileRow);
  layOpen = new QHBoxLayout();
  layOpen->setSpacing(4);
  songColumn->addLayout(layOpen);
  laySoundFont = new QHBoxLayout();
  auto* sfCaption = new QLabel(layTop);
  // The caption has no member pointer; RetranslateUi finds it by this name, so the two must stay
  // the same.
  sfCaption->setObjectName("laDefaultSoundFont");
  laySoundFont->addWidget(sfCaption);
  btnChooseSF2 = new QPushButton(layTop);
  btnChooseSF2->setObjectName("btnChooseSF2");
  laySoundFont->addWidget(btnChooseSF2, 1);
  songColumn->addLayout(laySoundFont);
  layTransport = new QWidget(layTop);
  layTransport->setObjectName("layTransport");
  songColumn->addWidget(layTransport);
  layOverview = new QWidget(layTop);
  layOverview->setObjectName("layOverview");
  auto* overviewLayout = new QVBoxLayout(layOverview);
  overviewLayout->setContentsMargins(0, 0, 0, 0);
  pbAllNotes = new TOverviewBox(events_, barGrid_, layOverview);
  overviewLayout->addWidget(pbAllNotes);
  songColumn->addWidget(layOverview, 1);
  top->addLayout(songColumn, 1);

  auto* meters = new QWidget(layTop);
  meters->setObjectName("layMasterMeters");
  meters->setFixedWidth(42);
  rMasterLeft = new TLedMeter(6, 5, meters);
  rMasterRight = new TLedMeter(6, 5, meters);
  rMasterLeft->setObjectName("rMasterLeft");
  rMasterRight->setObjectName("rMasterRight");
  // This column has no layout, so the meters are placed by hand: 2 to 20 and 22 to 40 of its 42
  // pixels, each six pixels high per LED plus two.
  rMasterLeft->setGeometry(2, 60, 18, kLedCount * 6 + 2);
  rMasterRight->setGeometry(22, 60, 18, kLedCount * 6 + 2);
  top->addWidget(meters);
  // At the top also when no page is open below it and the window is higher (full screen).
  column->addWidget(layTop, 0, Qt::AlignTop);

  TabControl1 = new TPageStack(central);
  TabControl1->setObjectName("TabControl1");
  // An explicit minimum replaces the stack's own size hint in the layout. It is 1 because Qt takes
  // 0 as not set.
  TabControl1->setMinimumSize(1, 1);
  // A page's controls that grow (another language, a longer text) ask for more room.
  TabControl1->installEventFilter(this);
  // Must follow the order of TMainTab: the loop uses the same index for Tabs and for the stack,
  // and SideButtonClick passes a page number straight to setCurrentIndex.
  static constexpr const char* kPageNames[kTabCount] = {"tabFiles", "tabMainEffects", "tabMidiChannels", "tabAudioFile",
                                                        "tabSFVX", "tabLyrics", "tabOptions"};
  for (int i = 0; i < kTabCount; ++i) {
    Tabs[i] = new QWidget(TabControl1);
    Tabs[i]->setObjectName(kPageNames[i]);
    TabControl1->addWidget(Tabs[i]);
  }
  // The channel strips side by side, scrolled when they are wider than the window.
  auto* channelsPage = new QVBoxLayout(Tabs[kTabMidiChannels]);
  channelsPage->setContentsMargins(0, 0, 0, 0);
  ChannelsScroll = new QScrollArea(Tabs[kTabMidiChannels]);
  ChannelsScroll->setObjectName("ChannelsScroll");
  ChannelsScroll->setFrameShape(QFrame::NoFrame);
  // Made without a parent because setWidget below hands it to the scroll area, which then owns it.
  layChannels = new QWidget;
  layChannels->setObjectName("layChannels");
  layChannels->setFixedSize(1, TChnlCtrlFrame::kHeight);
  ChannelsScroll->setWidget(layChannels);
  ChannelsScroll->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  ChannelsScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  channelsPage->addWidget(ChannelsScroll);
  // The strips keep their height: the page asks for it and the scroll bar below them.
  Tabs[kTabMidiChannels]->setMinimumHeight(TChnlCtrlFrame::kHeight + 4 +
                                           style()->pixelMetric(QStyle::PM_ScrollBarExtent));
  // No side button is pressed yet, so the window starts with the top panel alone.
  TabControl1->hide();
  column->addWidget(TabControl1, 1);
  setCentralWidget(central);

  WaitPopup = new TWaitPopup(central);
  connect(WaitPopup, &TWaitPopup::cancelClicked, this, [this] { transport_->btnStopClick(); });
  // Must come after layOpen, layTransport and pbAllNotes exist, since it fills the first two and
  // connects to the third. It also makes txtLength, which the next line hands to the MP3 length
  // view.
  BuildTransport();
  mp3LengthView_.label = txtLength;
  UpdateMinimumSize();
  resize(kTopWidth, WindowBaseHeight);
}

// With an action the button is only a front for it: a click triggers the action, and each change
// of the action copies its enabled state to the button. With a null action the caller connects the
// button itself.
QPushButton* TfSVMainWin2::TransportButton(const char* name, const QString& text, QAction* action) {
  auto* b = new QPushButton(text, layTransport);
  b->setObjectName(name);
  b->setMinimumHeight(28);
  if (action != nullptr) {
    connect(b, &QPushButton::clicked, action, &QAction::trigger);
    connect(action, &QAction::changed, b, [b, action] { b->setEnabled(action->isEnabled()); });
  }
  return b;
}

QAction* TfSVMainWin2::TransportAction(const char* name, const QKeySequence& key) {
  auto* a = new QAction(this);
  a->setObjectName(name);
  a->setShortcut(key);
  // A shortcut works only when its action belongs to a widget; adding it to the window makes the
  // key work without a menu or button.
  addAction(a);
  return a;
}

QToolButton* TfSVMainWin2::TransportBarButton(TTransportCommand command, const char* name, TButtonLook look) {
  QToolButton* b = transportActions_->Button(command, name, layTransport, look);
  b->setMinimumHeight(28);
  return b;
}

void TfSVMainWin2::BuildTransport() {
  using C = TTransportCommand;
  transportActions_ = new TTransportActions(*this);
  // Asks the system for the keys held at this moment, and not for the state left by the last event
  // handled.
  auto ctrlHeld = [] { return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ControlModifier); };
  // The lambdas reach transport_ through this when they run. The controller does not exist yet
  // here, as the constructor makes it after the layout.
  const std::pair<C, std::function<void()>> commands[] = {
      {C::Open, [this] { OpenMidiExecute(); }},
      {C::OpenMP3, [this] { btnOpenMP3Click(); }},
      {C::Play, [this] { transport_->btnPlayClick(); }},
      {C::Stop, [this] { transport_->btnStopClick(); }},
      {C::Pause, [this] { transport_->PlayPauseExecute(); }},
      {C::Previous, [this] {
         // The file tab is made later by CreateFilesViews, and a window may go without one; the
         // command then does nothing.
         if (tabFilesFrame1) tabFilesFrame1->PlayPrevSong();
       }},
      {C::Next, [this] {
         if (tabFilesFrame1) tabFilesFrame1->PlayNextSong();
       }},
      {C::Rewind, [this, ctrlHeld] { transport_->RewindClick(ctrlHeld()); }},
      {C::FastForward, [this, ctrlHeld] { transport_->FastForwardClick(ctrlHeld()); }},
  };
  // connect keeps its own copy of run, so the local table may end with this method.
  for (const auto& [command, run] : commands) connect(transportActions_->Action(command), &QAction::triggered, this, run);

  auto* rows = new QVBoxLayout(layTransport);
  rows->setContentsMargins(0, 0, 0, 0);
  rows->setSpacing(4);
  auto* buttons = new QHBoxLayout();
  buttons->setSpacing(4);
  btnOpenMidi = TransportBarButton(C::Open, "btnOpenMidi", TButtonLook::PushText);
  btnOpenMP3 = TransportBarButton(C::OpenMP3, "btnOpenMP3", TButtonLook::PushText);
  btnBackToStart = TransportBarButton(C::Previous, "btnBackToStart");
  btnFastBack = TransportBarButton(C::Rewind, "btnFastBack");
  btnPlay = TransportBarButton(C::Play, "btnPlay", TButtonLook::PushText);
  btnStop = TransportBarButton(C::Stop, "btnStop", TButtonLook::PushText);
  btnPause = TransportBarButton(C::Pause, "btnPause");
  btnFastForw = TransportBarButton(C::FastForward, "btnFastForw");
  btnNextSong = TransportBarButton(C::Next, "btnNextSong");
  for (QToolButton* b : {btnOpenMidi, btnOpenMP3}) layOpen->addWidget(b);
  layOpen->addStretch();
  for (QToolButton* b : {btnBackToStart, btnFastBack, btnPlay, btnStop, btnPause, btnFastForw, btnNextSong}) {
    // The icon buttons get a narrow fixed width. Play and Stop show text, which differs by
    // language, so they only get a minimum of 64 and can grow.
    if (b != btnPlay && b != btnStop) b->setFixedWidth(34);
    buttons->addWidget(b);
  }
  btnPlay->setMinimumWidth(64);
  btnStop->setMinimumWidth(64);
  rows->addLayout(buttons);

  auto* progress = new QHBoxLayout();
  txtPosition = new QLabel("00:00", layTransport);
  txtPosition->setObjectName("txtPosition");
  PositionSlide = new TPositionSlide(layTransport);
  txtLength = new QLabel("0:00", layTransport);
  txtLength->setObjectName("txtLength");
  txtBPM = new QLabel(layTransport);
  txtBPM->setObjectName("txtBPM");
  txtBPM->setMinimumWidth(44);
  txtBPM->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  auto* bpmCaption = new QLabel("BPM", layTransport);
  laMode = new QLabel(layTransport);
  laMode->setObjectName("laMode");
  txtTrackNum = new QLabel("0000", layTransport);
  txtTrackNum->setObjectName("txtTrackNum");
  progress->addWidget(txtTrackNum);
  progress->addSpacing(8);
  progress->addWidget(txtPosition);
  progress->addWidget(PositionSlide, 1);
  progress->addWidget(txtLength);
  progress->addSpacing(8);
  progress->addWidget(txtBPM);
  progress->addWidget(bpmCaption);
  progress->addSpacing(8);
  progress->addWidget(laMode);
  rows->addLayout(progress);
  txtIndex = new QLabel(layTransport);
  txtIndex->setObjectName("txtIndex");
  txtIndex->setTextFormat(Qt::PlainText);
  rows->addWidget(txtIndex);
  connect(pbAllNotes, &TOverviewBox::clicked, this,
          [this](double fraction, bool onSnapshot) { transport_->OverviewClick(fraction, onSnapshot); });
}

// The parent must already have a layout, which takes the button in the order of the calls. An
// altKey of 0 means no shortcut; otherwise it is a digit from 1 to 9.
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
  // The button owns this effect. It stays off until UpdateButtons finds the button pressed.
  glow->setEnabled(false);
  b->setGraphicsEffect(glow);
  parent->layout()->addWidget(b);
  connect(b, &QToolButton::clicked, this, [this, b] { SideButtonClick(b); });
  if (altKey > 0) {
    auto* action = new QAction(this);
    action->setObjectName(QString(name) + "Action");
    // Key_0 plus the digit gives the key: 3 becomes Key_3, so Alt+3.
    action->setShortcut(QKeySequence(Qt::ALT | static_cast<Qt::Key>(Qt::Key_0 + altKey)));
    connect(action, &QAction::triggered, this, [this, b] {
      // The action belongs to the window and stays active when the button is disabled, so the
      // button's state is checked here.
      if (!b->isEnabled()) return;
      // setChecked does not emit clicked, hence the direct call after it. Unlike a mouse click,
      // which toggles, the shortcut only presses: used again, it leaves the page open.
      b->setChecked(true);
      SideButtonClick(b);
    });
    addAction(action);
  }
  return b;
}

// Each "//%" line holds the source text that Qt's translation tools pair with the qtTrId call
// after it, so keep the two together. A doubled "&&" shows as one ampersand; a single one would
// mark a shortcut letter.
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
  //% "SoundFont:"
  findChild<QLabel*>("laDefaultSoundFont")->setText(qtTrId("TfSVMainWin2.laDefaultSoundFont"));
  transportActions_->Retranslate();
  // Must be renewed before ShowFileName, which shows it when no song is loaded.
  NoFileText = StrNoFileLoadedYet();
  ShowFileName();
  if (MidiIO) laMode->setText(ModeText(MidiIO->GMmode));
  ShowSFVXButtonHint();
}

void TfSVMainWin2::ShowSFVXButtonHint() {
  //% "Packed SoundFonts are installed from the maker's web site, which cannot be reached (no connection, or this build names no site)"
  btnSFVX->setToolTip(Offline ? qtTrId("TfSVMainWin2.btnSFVX.Offline") : QString());
}

void TfSVMainWin2::changeEvent(QEvent* event) {
  // Qt sends this event to the windows when a translator is installed or removed.
  if (event->type() == QEvent::LanguageChange) LanguageChanged();
  QMainWindow::changeEvent(event);
}

void TfSVMainWin2::TMP3LengthView::SetLengthText(const std::string& text) {
  // The label is null until BuildLayout has made the transport's controls; a text that comes
  // earlier is dropped.
  if (label != nullptr) label->setText(QString::fromStdString(text));
}

// Live mode goes before any loaded song, a MIDI song before an MP3, and NoFileText is left when
// there is neither. Only a MIDI song can carry the mark of a changed arrangement.
void TfSVMainWin2::ShowFileName() {
  if (LiveMode) {
    laFileName->SetFullText("----- MIDI INPUT -----");
    return;
  }
  QString name = NoFileText;
  QString mark;  // a long name is cut before the mark, which stays
  if (MidiIO) {
    name = QString::fromStdString(FileNameOnly(MidiIO->Filename));
    //% " [Arr Changed]"
    if (ArrChanged) mark = qtTrId("IDS_33");
  } else if (engine_.MP3Loaded) {
    name = QString::fromStdString(FileNameOnly(engine_.MP3FileName));
  }
  laFileName->SetFullText(name, mark);
}

// Releases every page button but aButton, whose own state is left as it is, and lets each glow
// follow its button. With null all of them are released. btnTracksList is left out because its
// state follows the note strips window.
void TfSVMainWin2::UpdateButtons(QToolButton* aButton) {
  for (QToolButton* b : {btnOptions1, btnPlaylist, btnChnlCtrl, btnEffects, btnAudioFile, btnSFVX, btnLyrics}) {
    if (b != aButton) b->setChecked(false);
    b->graphicsEffect()->setEnabled(b->isChecked());
  }
}

// Expects the button's checked state to be the new one already: Qt toggles it before clicked
// arrives, and OpenTab and the shortcuts set it themselves. Pressed means show the page, released
// means close it.
void TfSVMainWin2::SideButtonClick(QToolButton* button) {
  if (button == btnLyrics && ShowFloatingKaraoke()) return;
  // "Tracks & Notes" opens and closes the note strips window; it stays pressed while that shows
  // (the event filter follows the window), whatever tab is open.
  if (button == btnTracksList) {
    // Undoes the toggle Qt has just made, so that a click alone does not change how the button
    // looks.
    btnTracksList->setChecked(!btnTracksList->isChecked());
    btnChannelNotesClick();
    return;
  }
  UpdateButtons(button);
  const int tab = button->property(kTabProperty).toInt();
  if (tab < 0) return;
  const bool normal = !(windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen));
  if (button->isChecked()) {
    TabControl1->setCurrentIndex(tab);
    TabControl1->show();
  } else {
    TabControl1->hide();
  }
  UpdateMinimumSize();  // the window grows to the open tab's room
  // Only after the stack is hidden and the minimum lowered can the window shrink; an earlier
  // resize would be held at the old minimum. A maximized or full-screen window keeps its size.
  if (!button->isChecked() && normal) resize(width(), WindowBaseHeight);
}

// Null when no page button has that number. Each page from 0 to kTabCount - 1 has one, so callers
// that stay in this range may use the result directly.
QToolButton* TfSVMainWin2::SideButtonOfTab(int tab) const {
  for (QToolButton* b : {btnOptions1, btnPlaylist, btnChnlCtrl, btnEffects, btnAudioFile, btnSFVX, btnLyrics})
    if (b->property(kTabProperty).toInt() == tab) return b;
  return nullptr;
}

// tab must be a valid page number. The button is pressed first because SideButtonClick acts on its
// state; for a page that is already open this leaves it open.
void TfSVMainWin2::OpenTab(int tab) {
  QToolButton* b = SideButtonOfTab(tab);
  b->setChecked(true);
  SideButtonClick(b);
}

void TfSVMainWin2::SetTabEnabled(int tab, bool on) { SideButtonOfTab(tab)->setEnabled(on); }

// UpdateButtons leaves at most one page button pressed, so the first one found is the answer.
int TfSVMainWin2::ActiveTab() const {
  for (int tab = 0; tab < kTabCount; ++tab)
    if (QToolButton* b = SideButtonOfTab(tab); b != nullptr && b->isChecked()) return tab;
  return -1;
}

// The room below the top panel while a tab is open: the tab's height of the table, more when the
// page needs more at that width (its texts in this language, this system's fonts). With less, the
// layout would lay the page over the top panel or cut it at its foot.
int TfSVMainWin2::TabRoom(int width) const {
  const int tab = ActiveTab();
  // isVisibleTo tells whether the stack would show once the window does, so the room is right also
  // while the window itself is still hidden.
  if (tab < 0 || !TabControl1->isVisibleTo(this)) return 0;
  const QWidget* page = Tabs[tab];
  const QLayout* layout = page->layout();
  // A page with wrapping texts gets taller as it gets narrower, so its layout is asked for the
  // height at this width; other pages give a fixed hint.
  const int needs = layout != nullptr && layout->hasHeightForWidth() ? layout->totalMinimumHeightForWidth(width)
                                                                     : page->minimumSizeHint().height();
  // The largest of the three wins: the files page has 442 in the table, so a need of 430 still
  // gives 442, while 470 gives 470.
  return std::max({SideButtonOfTab(tab)->property(kHeightProperty).toInt(), page->minimumHeight(), needs});
}

// While a tab is open the window keeps its room at its narrowest: a smaller size (one the desktop
// restores, or a stored one) would lay the page over the top panel. Setting it grows a smaller window.
void TfSVMainWin2::UpdateMinimumSize() {
  // Only the files page may ask for more than kTopWidth: a hint of 1120 gives 1120, one of 900
  // gives 1000. The width comes first because the page's height can depend on it.
  const int width = btnPlaylist->isChecked() ? std::max(Tabs[kTabFiles]->minimumSizeHint().width(), kTopWidth) : kTopWidth;
  setMinimumSize(width, WindowBaseHeight + TabRoom(width));
}

void TfSVMainWin2::TrayIconActivated(int reason) {
  // Only a plain click counts; double clicks, middle clicks and the context menu are ignored.
  if (reason != QSystemTrayIcon::Trigger) return;
  if (isVisible()) {
    hide();
  } else {
    show();
    // show alone may leave the window behind others, so it is also raised and given the focus.
    raise();
    activateWindow();
  }
}

}  // namespace sv
