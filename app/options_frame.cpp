/*
 * Builds the options tab and keeps the widgets, the device choice in devices_ and the stored
 * values in settings_ in step. The constructor makes and connects the widgets; Init must follow,
 * since it loads the stored names and fills the device lists by matching against them. List fills
 * run with signals blocked, so they do not pass through the click handlers. The test tone runs on
 * the event loop: a click opens the device, a timer refills its buffers and EndTone closes it. Two
 * lock flags decide which controls are usable during live mode and playback.
 */
#include "app/options_frame.h"

#include <QCheckBox>
#include <QDir>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "app/main_settings.h"
#include "common/debug_out.h"
#include "common/ini_file.h"
#include "common/user_dialogs.h"
#include "program/program_state.h"
#include "program/settings_store.h"
#include "synth/engine.h"
#include "synth/render_host.h"
#include "synth/wasapi_binding.h"

namespace sv {

namespace {

constexpr size_t kMaxPortName = 32;
constexpr int kToneRate = 44100;
constexpr qint64 kToneMs = 2000;

// Works on bytes and leaves a name of up to 32 bytes as it is. Saved names come from cut names, so
// a port must be cut before it is compared with one: a 40-byte port name would otherwise not match
// its own saved form.
std::string Cut(const std::string& name) { return name.substr(0, kMaxPortName); }

// A WASAPI entry keeps its endpoint's index and its own name, which is stored and matched in every
// language; the list shows the null endpoint, the library's own, in the current language.
constexpr int kEndpointRole = Qt::UserRole, kEndpointNameRole = Qt::UserRole + 1;

QString EndpointCaption(const QString& name) {
  //% "Null output (no sound)"
  return name == QLatin1String(WASAPI_NULL_ENDPOINT_NAME) ? qtTrId("TframeOptions.NullEndpoint") : name;
}

// Reads the role and not the item's text, because the null endpoint's text changes with the
// language and would not match a stored name.
std::string EndpointName(const QListWidgetItem* item) { return item->data(kEndpointNameRole).toString().toStdString(); }

// Drops trailing slashes so that two spellings of a folder compare equal: "/a/b//" becomes "/a/b".
// The size test keeps a lone "/" from becoming empty.
QString WithoutSeparator(QString path) {
  while (path.size() > 1 && path.endsWith('/')) path.chop(1);
  return path;
}

}  // namespace

// Without ports the result keeps index -1 and an empty name. With ports {"Keys", "SonaVell 1",
// "SonaVell 2"} and no saved name the loop ends on index 2; the saved name "Keys" gives index 0
// instead.
TPortChoice ChooseMidiInPort(const std::vector<std::string>& ports, const std::string& savedName) {
  TPortChoice c;
  if (ports.empty()) return c;
  for (size_t i = 0; i < ports.size(); ++i) {
    std::string lower = Cut(ports[i]);
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // bytes above 127 would be where char is signed.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char ch) { return std::tolower(ch); });
    // rfind with position 0 tests just the start of the name. The loop goes on after a match, so a
    // later one replaces it.
    if (lower.rfind("sonavell", 0) == 0) c.Index = static_cast<int>(i);
  }
  if (!savedName.empty() || c.Index < 0) {
    const auto it = std::find_if(ports.begin(), ports.end(), [&](const std::string& p) { return Cut(p) == savedName; });
    c.Index = it != ports.end() && !savedName.empty() ? static_cast<int>(it - ports.begin()) : 0;
  }
  c.Name = Cut(ports[static_cast<size_t>(c.Index)]);
  return c;
}

// n_ and e_ live on between calls, so consecutive buffers join without a jump in the wave. As e_
// shrinks the pitch rises, from about 44100 / (2 pi * 24) = 292 Hz. Frame 0 gives 0 and frame 1
// gives round(5000 * sin(1 / 23.99976)) = 208. The buffer must hold 2 * frames samples.
void TTestTone::Fill(int16_t* stereo, int frames) {
  for (int i = 0; i < frames; ++i, ++n_) {
    const auto v = static_cast<int16_t>(std::lround(5000 * std::sin(static_cast<double>(n_) / e_)));
    stereo[2 * i] = stereo[2 * i + 1] = v;
    e_ *= 0.99999;
  }
}

// The engine and the settings are kept as references and must outlive the frame. The device lists
// and the two callbacks may be empty functions, since they are tested before each call.
TframeOptions::TframeOptions(TEngine& engine, TMainSettings& settings, TDeviceLists lists, TOpenDevice openDevice,
                             TFolderAsk askFolder, QWidget* parent)
    : QFrame(parent),
      engine_(engine),
      settings_(settings),
      lists_(std::move(lists)),
      openDevice_(std::move(openDevice)),
      askFolder_(std::move(askFolder)) {
  setObjectName("frameOptions");
  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(6, 6, 6, 6);

  auto group = [this](QGroupBox*& g, const char* name) {
    g = new QGroupBox(this);
    g->setObjectName(name);
    return new QVBoxLayout(g);
  };
  auto box = [](QCheckBox*& b, const char* name, QWidget* parent, QVBoxLayout* into) {
    b = new QCheckBox(parent);
    b->setObjectName(name);
    into->addWidget(b);
  };
  auto list = [](QListWidget*& l, const char* name, QWidget* parent, QVBoxLayout* into) {
    l = new QListWidget(parent);
    l->setObjectName(name);
    into->addWidget(l);
  };

  QVBoxLayout* in = group(gbMIDIIn, "gbMIDIIn");
  box(cbWASAP1, "cbWASAP1", gbMIDIIn, in);
  list(lbWASAPIPorts, "lbWASAPIPorts", gbMIDIIn, in);
  lbWASAPIPorts->setMaximumHeight(60);
  Label2 = new QLabel(gbMIDIIn);
  Label2->setObjectName("Label2");
  in->addWidget(Label2);
  list(lbMidiIn, "lbMidiIn", gbMIDIIn, in);
  box(cbMidiInChnl1, "cbMidiInChnl1", gbMIDIIn, in);
  box(cbTrayIcon, "cbTrayIcon", gbMIDIIn, in);
  box(cbStartAtLoad, "cbStartAtLoad", gbMIDIIn, in);
  grid->addWidget(gbMIDIIn, 0, 0, 2, 1);

  QVBoxLayout* ch = group(gbChannelOptions, "gbChannelOptions");
  btnPlayAll = new QPushButton(gbChannelOptions);
  btnPlayAll->setObjectName("btnPlayAll");
  ch->addWidget(btnPlayAll);
  box(cbCC91Reverb, "cbCC91Reverb", gbChannelOptions, ch);
  box(cbCC93Chorus, "cbCC93Chorus", gbChannelOptions, ch);
  box(cbChnl4Muted, "cbChnl4Muted", gbChannelOptions, ch);
  grid->addWidget(gbChannelOptions, 0, 1);

  QVBoxLayout* pb = group(gbMIDIPlayback, "gbMIDIPlayback");
  box(cbSkipSilenceStart, "cbSkipSilenceStart", gbMIDIPlayback, pb);
  auto* fades = new QGridLayout();
  Label1 = new QLabel(gbMIDIPlayback);
  Label3 = new QLabel(gbMIDIPlayback);
  Label1->setObjectName("Label1");
  Label3->setObjectName("Label3");
  spinFadeIn = new QSpinBox(gbMIDIPlayback);
  spinFadeOut = new QSpinBox(gbMIDIPlayback);
  spinFadeIn->setObjectName("spinFadeIn");
  spinFadeOut->setObjectName("spinFadeOut");
  for (QSpinBox* s : {spinFadeIn, spinFadeOut}) s->setRange(0, 60);
  fades->addWidget(Label1, 0, 0);
  fades->addWidget(spinFadeIn, 0, 1);
  fades->addWidget(Label3, 1, 0);
  fades->addWidget(spinFadeOut, 1, 1);
  fades->setColumnStretch(2, 1);
  pb->addLayout(fades);
  box(cbAutoPlay, "cbAutoPlay", gbMIDIPlayback, pb);
  box(cbRepeatAll, "cbRepeatAll", gbMIDIPlayback, pb);
  grid->addWidget(gbMIDIPlayback, 1, 1);

  QVBoxLayout* out = group(gbStdOutPort, "gbStdOutPort");
  list(lbAudioOut, "lbAudioOut", gbStdOutPort, out);
  btnTestPlayback = new QPushButton(gbStdOutPort);
  btnTestPlayback->setObjectName("btnTestPlayback");
  out->addWidget(btnTestPlayback, 0, Qt::AlignLeft);
  grid->addWidget(gbStdOutPort, 0, 2);

  QVBoxLayout* folder = group(gbSFVXFolder, "gbSFVXFolder");
  txtSFVXFolder = new QLineEdit(gbSFVXFolder);
  txtSFVXFolder->setObjectName("txtSFVXFolder");
  txtSFVXFolder->setReadOnly(true);
  folder->addWidget(txtSFVXFolder);
  btnSelectFolder = new QPushButton(gbSFVXFolder);
  btnSelectFolder->setObjectName("btnSelectFolder");
  folder->addWidget(btnSelectFolder, 0, Qt::AlignLeft);
  folder->addStretch();
  grid->addWidget(gbSFVXFolder, 1, 2);
  for (int c = 0; c < 3; ++c) grid->setColumnStretch(c, 1);

  // clicked comes from the user, while toggled also follows setChecked. Init can therefore set
  // this box and cbChnl4Muted without running their handlers, which would list the ports again or
  // emit chnl4MutedChanged.
  connect(cbWASAP1, &QCheckBox::clicked, this, &TframeOptions::cbWASAP1Click);
  // An entry chosen by mouse or by keys; the lists' own fills block these.
  connect(lbWASAPIPorts, &QListWidget::currentRowChanged, this, &TframeOptions::lbWASAPIPortsClick);
  connect(lbMidiIn, &QListWidget::currentRowChanged, this, &TframeOptions::lbMidiInClick);
  // itemClicked also comes for the row that is already current, which currentRowChanged does not
  // report. It follows the mouse release, after the press has moved the current row, so devices_
  // already names the clicked port.
  connect(lbMidiIn, &QListWidget::itemClicked, this, &TframeOptions::midiInPortClicked);
  connect(lbAudioOut, &QListWidget::currentRowChanged, this, &TframeOptions::lbAudioOutClick);
  connect(btnPlayAll, &QPushButton::clicked, this, &TframeOptions::btnPlayAllClick);
  // The box is the stored value and the engine's switch at once; an arrangement sets it too.
  connect(cbCC91Reverb, &QCheckBox::toggled, this, [this](bool on) {
    settings_.UseMIDIReverb = on;
    engine_.SetMidiReverbControl(on);
  });
  connect(cbCC93Chorus, &QCheckBox::toggled, this, [this](bool on) {
    settings_.UseMIDIChorus = on;
    engine_.SetMidiChorusControl(on);
  });
  connect(cbChnl4Muted, &QCheckBox::clicked, this, &TframeOptions::cbChnl4MutedChange);
  connect(btnTestPlayback, &QPushButton::clicked, this, &TframeOptions::btnTestPlaybackClick);
  connect(btnSelectFolder, &QPushButton::clicked, this, &TframeOptions::btnSelectFolderClick);
  // The boxes without a handler of their own are stored values.
  connect(cbTrayIcon, &QCheckBox::toggled, this, [this](bool on) { settings_.LiveTrayIcon = on; });
  connect(cbStartAtLoad, &QCheckBox::toggled, this, [this](bool on) { settings_.StartLiveMode = on; });
  connect(cbSkipSilenceStart, &QCheckBox::toggled, this, [this](bool on) { settings_.SkipSilenceAtStart = on; });
  connect(cbAutoPlay, &QCheckBox::toggled, this, [this](bool on) { settings_.PlaylistAutoPlay = on; });
  connect(spinFadeIn, &QSpinBox::valueChanged, this, [this](int v) { settings_.FadeIn = v; });
  connect(spinFadeOut, &QSpinBox::valueChanged, this, [this](int v) { settings_.FadeOut = v; });
  RetranslateUi();
}

// The device has to hand back its buffers before toneData_ and toneHeaders_ are destroyed.
// EnableLockedControls may still touch the child widgets here, because the QWidget base deletes
// them after this body.
TframeOptions::~TframeOptions() { EndTone(); }

void TframeOptions::RetranslateUi() {
  //% "Live playback (MIDI In)"
  gbMIDIIn->setTitle(qtTrId("TframeOptions.gbMIDIIn"));
  //% "Use WASAPI audio output"
  cbWASAP1->setText(qtTrId("TframeOptions.cbWASAP1"));
  //% "Select MIDI input port"
  Label2->setText(qtTrId("TframeOptions.Label2"));
  //% "Use MIDI channel 1 only"
  cbMidiInChnl1->setText(qtTrId("TframeOptions.cbMidiInChnl1"));
  //% "Minimize to the notification area"
  cbTrayIcon->setText(qtTrId("TframeOptions.cbTrayIcon"));
  //% "Start Live playback at program start-up"
  cbStartAtLoad->setText(qtTrId("TframeOptions.cbStartAtLoad"));
  //% "Channel Options"
  gbChannelOptions->setTitle(qtTrId("TframeOptions.gbChannelOptions"));
  //% "Unmute all channels"
  btnPlayAll->setText(qtTrId("TframeOptions.btnPlayAll"));
  //% "Allow MIDI CC#91 to set Reverb"
  cbCC91Reverb->setText(qtTrId("TframeOptions.cbCC91Reverb"));
  //% "Allow MIDI CC#93 to set Chorus"
  cbCC93Chorus->setText(qtTrId("TframeOptions.cbCC93Chorus"));
  //% "Keep MIDI Channel 4 muted"
  cbChnl4Muted->setText(qtTrId("TframeOptions.cbChnl4Muted"));
  //% "MIDI/MP3 Playback"
  gbMIDIPlayback->setTitle(qtTrId("TframeOptions.gbMIDIPlayback"));
  //% "Skip initial silence (also when creating an audio file)"
  cbSkipSilenceStart->setText(qtTrId("TframeOptions.cbSkipSilenceStart"));
  //% "Fade in (sec)"
  Label1->setText(qtTrId("TframeOptions.Label1"));
  //% "Fade out (sec)"
  Label3->setText(qtTrId("TframeOptions.Label3"));
  //% "Always play file after opened"
  cbAutoPlay->setText(qtTrId("TframeOptions.cbAutoPlay"));
  //% "When playing a Playlist or Explorer list: repeat all  files"
  cbRepeatAll->setText(qtTrId("TframeOptions.cbRepeatAll"));
  //% "Select standard audio out port"
  gbStdOutPort->setTitle(qtTrId("TframeOptions.gbStdOutPort"));
  //% "Test"
  btnTestPlayback->setText(qtTrId("TframeOptions.btnTestPlayback"));
  //% "Select folder for SFVX data"
  gbSFVXFolder->setTitle(qtTrId("TframeOptions.gbSFVXFolder"));
  //% "Select"
  btnSelectFolder->setText(qtTrId("TframeOptions.btnSelectFolder"));
}

void TframeOptions::changeEvent(QEvent* event) {
  // If the translated default was the choice, its old name no longer matches, and the fallback to
  // row 0 picks the same device under its new name. The count test skips the refill before the
  // first fill and where no device was found, which would bring up the message box.
  if (event->type() == QEvent::LanguageChange) {
    RetranslateUi();
    // The first device is the system's default, named in the current language.
    if (lbAudioOut->count() > 0) ListAudioPorts();
    // The WASAPI captions are renamed in place, so rows, endpoints and the selection stay as they
    // are.
    for (int r = 0; r < lbWASAPIPorts->count(); ++r) {
      QListWidgetItem* item = lbWASAPIPorts->item(r);
      item->setText(EndpointCaption(item->data(kEndpointNameRole).toString()));
    }
  }
  QFrame::changeEvent(event);
}

// A long folder is cut at its end by the box: the hint holds it whole.
void TframeOptions::ShowCacheFolder(const std::string& folder) {
  txtSFVXFolder->setText(QString::fromStdString(folder));
  txtSFVXFolder->setToolTip(txtSFVXFolder->text());
  txtSFVXFolder->setCursorPosition(0);
}

// The saved names go into devices_ first, because the three list methods search for them and then
// write their pick to devices_ and settings_. Fades outside 0 to 60 are clamped: a stored 90 shows
// as 60, and the valueChanged connection writes 60 back.
void TframeOptions::Init() {
  devices_.MidiInPortName = settings_.MIDIInPort;
  devices_.AudioOutPortName = settings_.AudioOutPort;
  devices_.WASAPIDeviceName = settings_.WASAPIDevice;
  devices_.UseWASAPI = settings_.UseWASAPI;
  cbChnl4Muted->setChecked(MuteChnl4);
  cbCC91Reverb->setChecked(settings_.UseMIDIReverb);
  cbCC93Chorus->setChecked(settings_.UseMIDIChorus);
  cbSkipSilenceStart->setChecked(settings_.SkipSilenceAtStart);
  spinFadeIn->setValue(std::clamp(settings_.FadeIn, 0, 60));
  spinFadeOut->setValue(std::clamp(settings_.FadeOut, 0, 60));
  cbAutoPlay->setChecked(settings_.PlaylistAutoPlay);
  cbTrayIcon->setChecked(settings_.LiveTrayIcon);
  cbStartAtLoad->setChecked(settings_.StartLiveMode);
  ListMidiPorts();
  ListAudioPorts();
  GetWASAPIDevices();
  if (devices_.UseWASAPI) SelectWASAPI();
  cbWASAP1->setChecked(devices_.UseWASAPI);
  ShowCacheFolder(AppPath);
}

// setChecked emits toggled only on a change, so a switch that already has the wanted state is not
// passed to settings_ and engine_ again.
void TframeOptions::SetMidiEffects(bool chorus, bool reverb) {
  cbCC93Chorus->setChecked(chorus);
  cbCC91Reverb->setChecked(reverb);
}

// The choice is found by name, so it survives a change in the order of the ports. Without ports
// the index is -1 while the name and the stored value stay, so the port can be found again later.
void TframeOptions::ListMidiPorts() {
  const std::vector<std::string> ports = lists_.MidiIn ? lists_.MidiIn() : std::vector<std::string>{};
  // clear and setCurrentRow would otherwise call lbMidiInClick, which writes the choice while the
  // list is being filled.
  const QSignalBlocker filling(lbMidiIn);
  lbMidiIn->clear();
  for (const std::string& p : ports) lbMidiIn->addItem(QString::fromStdString(Cut(p)));
  const TPortChoice c = ChooseMidiInPort(ports, devices_.MidiInPortName);
  devices_.MidiInDevice = c.Index;
  if (c.Index >= 0) {
    devices_.MidiInPortName = c.Name;
    lbMidiIn->setCurrentRow(c.Index);
    settings_.MIDIInPort = devices_.MidiInPortName;
  }
}

// Picks row 0 when the name in devices_ is empty or not listed: with devices {"Default",
// "Speakers"} and the name "Headset" it takes and stores "Default". An empty list gives device -1
// and a message, and leaves the stored name alone.
void TframeOptions::ListAudioPorts() {
  const std::vector<std::string> devices = lists_.WaveOut ? lists_.WaveOut() : std::vector<std::string>{};
  const QSignalBlocker filling(lbAudioOut);
  lbAudioOut->clear();
  if (devices.empty()) {
    devices_.AudioOutDevice = -1;
    //% "There are no audio devices on this computer! Nothing to do."
    ShowInfoBox(qtTrId("strlaNoAudioDevice").toStdString(), true);
    return;
  }
  for (const std::string& d : devices) lbAudioOut->addItem(QString::fromStdString(Cut(d)));
  const auto matches = lbAudioOut->findItems(QString::fromStdString(devices_.AudioOutPortName), Qt::MatchExactly);
  devices_.AudioOutDevice =
      !devices_.AudioOutPortName.empty() && !matches.isEmpty() ? lbAudioOut->row(matches.first()) : 0;
  devices_.AudioOutPortName = lbAudioOut->item(devices_.AudioOutDevice)->text().toStdString();
  lbAudioOut->setCurrentRow(devices_.AudioOutDevice);
  settings_.AudioOutPort = devices_.AudioOutPortName;
}

// Finds the stored endpoint by its untranslated name, or takes entry 0 when nothing matches. For
// {"Null", "", "Speakers"} the rows are 0 and 1 with endpoints 0 and 2, so a row number must not
// be used as an endpoint index. Without names the box and the list are disabled and the stored
// name is kept.
void TframeOptions::GetWASAPIDevices() {
  devices_.WASAPIDevice = -1;
  const std::vector<std::string> names = lists_.Wasapi ? lists_.Wasapi() : std::vector<std::string>{};
  if (names.empty()) {
    cbWASAP1->setEnabled(false);
    lbWASAPIPorts->setEnabled(false);
    return;
  }
  cbWASAP1->setEnabled(true);
  const QSignalBlocker filling(lbWASAPIPorts);
  lbWASAPIPorts->clear();
  // An empty name is left out without shifting the others' endpoints.
  auto add = [this](const std::string& name, int endpoint) {
    const QString own = QString::fromStdString(name);
    auto* item = new QListWidgetItem(EndpointCaption(own), lbWASAPIPorts);
    item->setData(kEndpointRole, endpoint);
    item->setData(kEndpointNameRole, own);
  };
  add(names[0], 0);
  int row = 0;
  for (size_t a = 1; a < names.size(); ++a) {
    if (names[a].empty()) continue;
    add(names[a], static_cast<int>(a));
    if (names[a] == devices_.WASAPIDeviceName) row = lbWASAPIPorts->count() - 1;
  }
  devices_.WASAPIDevice = lbWASAPIPorts->item(row)->data(kEndpointRole).toInt();
  devices_.WASAPIDeviceName = EndpointName(lbWASAPIPorts->item(row));
  settings_.WASAPIDevice = devices_.WASAPIDeviceName;
  lbWASAPIPorts->setEnabled(devices_.UseWASAPI);
  lbWASAPIPorts->setCurrentRow(row);
}

// Searches by endpoint because rows and endpoints differ once an empty name was left out. If
// WASAPIDevice is -1, no row matches and the selection stays.
void TframeOptions::SelectWASAPI() {
  const QSignalBlocker selecting(lbWASAPIPorts);
  for (int r = 0; r < lbWASAPIPorts->count(); ++r)
    if (lbWASAPIPorts->item(r)->data(kEndpointRole).toInt() == devices_.WASAPIDevice) lbWASAPIPorts->setCurrentRow(r);
}

void TframeOptions::lbMidiInClick() {
  if (lbMidiIn->currentRow() < 0) return;
  devices_.MidiInDevice = lbMidiIn->currentRow();
  devices_.MidiInPortName = lbMidiIn->currentItem()->text().toStdString();
  settings_.MIDIInPort = devices_.MidiInPortName;
}

void TframeOptions::lbAudioOutClick() {
  if (lbAudioOut->currentRow() < 0) return;
  devices_.AudioOutDevice = lbAudioOut->currentRow();
  devices_.AudioOutPortName = lbAudioOut->currentItem()->text().toStdString();
  settings_.AudioOutPort = devices_.AudioOutPortName;
}

void TframeOptions::lbWASAPIPortsClick() {
  if (lbWASAPIPorts->count() == 0 || lbWASAPIPorts->currentRow() < 0) return;
  devices_.WASAPIDevice = lbWASAPIPorts->currentItem()->data(kEndpointRole).toInt();
  devices_.WASAPIDeviceName = EndpointName(lbWASAPIPorts->currentItem());
  settings_.WASAPIDevice = devices_.WASAPIDeviceName;
}

void TframeOptions::cbWASAP1Click(bool checked) {
  devices_.UseWASAPI = checked;
  settings_.UseWASAPI = checked;
  lbWASAPIPorts->setEnabled(checked);
  if (checked)
    SelectWASAPI();
  else
    ListAudioPorts();
}

// AudioOutDevice is a list row and goes through WaveOutDeviceOf, as in btnTestPlaybackClick, so
// the test tone and a run use the same device.
void TframeOptions::FillRenderOptions(TRenderOptions& options) const {
  options.SkipSilenceStart = cbSkipSilenceStart->isChecked();
  options.FadeInSecs = static_cast<float>(spinFadeIn->value());
  options.FadeOutSecs = static_cast<float>(spinFadeOut->value());
  options.AudioOutDevice = WaveOutDeviceOf(devices_.AudioOutDevice);
}

void TframeOptions::EnableDeviceChoice(bool on) {
  liveLocked_ = !on;
  EnableLockedControls();
}

void TframeOptions::EnablePlaybackOptions(bool on) {
  playLocked_ = !on;
  EnableLockedControls();
}

// Live mode and playback set separate flags, so the end of one does not release what the other
// still holds: with both set, EnablePlaybackOptions(true) frees the fades but leaves lbAudioOut
// disabled. The test button also waits for the tone to end, which is why the tone's code finishes
// through here.
void TframeOptions::EnableLockedControls() {
  const bool devices = !liveLocked_ && !playLocked_;
  lbAudioOut->setEnabled(devices);
  btnTestPlayback->setEnabled(devices && !ToneRunning());
  gbMIDIIn->setEnabled(!liveLocked_);
  for (QWidget* w : std::initializer_list<QWidget*>{cbSkipSilenceStart, spinFadeIn, spinFadeOut}) w->setEnabled(!playLocked_);
}

void TframeOptions::EnableCacheFolderChoice(bool on) { btnSelectFolder->setEnabled(on); }

void TframeOptions::btnPlayAllClick() { emit unmuteAllClicked(); }

// MuteChnl4 is set before the signal, so receivers already read the new value.
void TframeOptions::cbChnl4MutedChange() {
  MuteChnl4 = cbChnl4Muted->isChecked();
  settings_.MuteChnl4 = MuteChnl4;
  emit chnl4MutedChanged();
}

int TframeOptions::MidiInPortCount() const { return lbMidiIn->count(); }
bool TframeOptions::MidiInChnl1() const { return cbMidiInChnl1->isChecked(); }
bool TframeOptions::TrayIcon() const { return cbTrayIcon->isChecked(); }
bool TframeOptions::StartAtLoad() const { return cbStartAtLoad->isChecked(); }
bool TframeOptions::AutoPlay() const { return cbAutoPlay->isChecked(); }
bool TframeOptions::RepeatAll() const { return cbRepeatAll->isChecked(); }

void TframeOptions::SetListPlayBoxesEnabled(bool on) {
  cbAutoPlay->setEnabled(on);
  cbRepeatAll->setEnabled(on);
}

// ---- Test tone ----

void TframeOptions::btnTestPlaybackClick() {
  if (ToneRunning() || liveLocked_ || playLocked_) return;
  btnTestPlayback->setEnabled(false);
  WaveResult result = kWaveOk;
  toneDevice_ = openDevice_ ? openDevice_(WaveOutDeviceOf(devices_.AudioOutDevice), kToneRate, result) : nullptr;
  if (toneDevice_ == nullptr) {
    ShowInfoBox(QString::asprintf("waveOutOpen error %u", result ? result : kWaveError).toStdString(), true);
    EnableLockedControls();
    return;
  }
  tone_ = TTestTone{};
  // The buffers start as silence, 10 * 2048 / 44100 = about 0.46 s in all, and ToneTick puts the
  // tone into them as they come back. A frame is two 16-bit samples, hence 2048 * 4 = 8192 bytes.
  // The headers point into the vectors, which must not be reallocated while the device is open.
  for (int i = 0; i < kToneBuffers; ++i) {
    toneData_[i].assign(2 * kToneFrames, 0);
    toneHeaders_[i].Data = toneData_[i].data();
    toneHeaders_[i].BufferLength = kToneFrames * 4;
    toneHeaders_[i].Flags = 0;
    if (const WaveResult r = toneDevice_->PrepareHeader(toneHeaders_[i]); r != kWaveOk) {
      // Just the headers before i were prepared. Nothing has been written yet, so they can be
      // released without a Reset.
      for (int j = 0; j < i; ++j) toneDevice_->UnprepareHeader(toneHeaders_[j]);
      toneDevice_->Close();
      toneDevice_.reset();
      ShowInfoBox(QString::asprintf("waveOutPrepareHeader error %u", r).toStdString(), true);
      EnableLockedControls();
      return;
    }
  }
  for (WaveHeader& h : toneHeaders_) toneDevice_->Write(h);
  toneTurn_ = 0;
  toneClock_.start();
  // ToneRunning turns true with the timer, so it is created after the device is open and its
  // buffers are queued.
  toneTimer_ = new QTimer(this);
  toneTimer_->setInterval(1);
  connect(toneTimer_, &QTimer::timeout, this, &TframeOptions::ToneTick);
  toneTimer_->start();
}

// Refills at most one buffer a tick. The buffers play in the order they were written, so toneTurn_
// names the oldest, and while it is not done the later ones are not either. A buffer lasts 2048 /
// 44100 = about 46 ms, long against the 1 ms timer.
void TframeOptions::ToneTick() {
  // The tone ends after its time even when the device stops taking buffers.
  if (toneClock_.elapsed() > kToneMs) {
    EndTone();
    return;
  }
  WaveHeader& h = toneHeaders_[toneTurn_];
  if ((h.Flags.load() & kWaveHdrDone) == 0) return;
  tone_.Fill(toneData_[toneTurn_].data(), kToneFrames);
  toneDevice_->Write(h);
  toneTurn_ = (toneTurn_ + 1) % kToneBuffers;
}

// Does nothing when called again, as both pointers are cleared. The order counts: Reset makes the
// device return the buffers still queued, and a queued header cannot be unprepared.
// EnableLockedControls runs last, when ToneRunning is false, so the test button comes back unless
// a lock is set.
void TframeOptions::EndTone() {
  if (toneTimer_ != nullptr) {
    toneTimer_->stop();
    // ToneTick gets here from the timer's own timeout signal, so the timer must not be deleted on
    // the spot.
    toneTimer_->deleteLater();
    toneTimer_ = nullptr;
  }
  if (toneDevice_ == nullptr) return;
  toneDevice_->Reset();
  for (WaveHeader& h : toneHeaders_) toneDevice_->UnprepareHeader(h);
  toneDevice_->Close();
  toneDevice_.reset();
  EnableLockedControls();
}

// ---- The cache folder ----

void TframeOptions::btnSelectFolderClick() {
  //% "Select folder for SFVX data"
  const QString chosen = askFolder_ ? askFolder_(qtTrId("TframeOptions.gbSFVXFolder"), QString::fromStdString(AppPath)) : QString();
  // An empty answer changes nothing: the dialog was cancelled or no askFolder_ was given.
  if (chosen.isEmpty()) return;
  // The stored folder ends with a separator, the dialog's answer does not.
  if (WithoutSeparator(chosen) == WithoutSeparator(QString::fromStdString(AppPath))) return;
  // Copied before AppPath is overwritten, because MoveCacheFolder gets both paths.
  const std::string oldFolder = AppPath;
  const std::string newFolder = WithoutSeparator(chosen).toStdString() + "/";
  ShowCacheFolder(newFolder);
  AppPath = newFolder;
  settings_.AppPath = newFolder;
  ProgramSettings().WriteString(kFilesSection, "AppPath", newFolder);
  if (!SaveProgramSettings()) DebugOut("?");
  if (MoveCacheFolder) MoveCacheFolder(oldFolder, newFolder);
  //% "Done"
  ShowInfoBox(qtTrId("TframeOptions.Done").toStdString(), false);
}

}  // namespace sv
