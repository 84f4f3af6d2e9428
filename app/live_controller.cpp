#include "app/live_controller.h"

#include <algorithm>
#include <chrono>
#include <utility>

#include "browser/level_queue.h"
#include "platform/folders.h"
#include "program/program_state.h"
#include "program/program_texts.h"
#include "program/pumped_call.h"
#include "program/queued_call.h"
#include "song/midi_io.h"
#include "synth/engine.h"
#include "synth/synth_setup.h"

namespace sv {
namespace {

constexpr auto kRelaxed = std::memory_order_relaxed;
// Where a user without an instrument learns to make a virtual MIDI port to play into.
constexpr const char* kVirtualPortPage = "https://www.alsa-project.org/main/index.php/Matrix:Module-virmidi";
constexpr auto kLiveStopStep = std::chrono::milliseconds(5);

}  // namespace

TLiveController::TLiveController(TEngine& engine, ILiveView& view, IRenderHost& render, TVolLevelQueue& levels,
                                 std::function<std::unique_ptr<IMidiIn>()> midiIn, TUrlOpener openUrl)
    : engine_(engine),
      view_(view),
      render_(render),
      levels_(levels),
      midiIn_(std::move(midiIn)),
      openUrl_(std::move(openUrl)) {}

TLiveController::~TLiveController() = default;

bool TLiveController::CanStart() const {
  return !LiveMode && !engine_.Playing && !view_.TransportBusy() && !engine_.MP3Loaded;
}

// ---- Starting ----

void TLiveController::Start() {
  // A run of the sequencer shares the engine: live mode waits until it has stopped.
  if (LiveMode || engine_.Playing || view_.TransportBusy()) return;
  const std::optional<TLiveOptions> options = view_.LiveOptions(true);
  if (!options) return;
  if (options->MidiInPorts == 0) {
    //% "No MIDI input ports are available. At least one port is needed to play from: a virtual MIDI port can be installed. Its web page opens when you press OK."
    view_.ShowLiveError(qtTrId("strNoMidiInPorts"));
    OpenWebSite(openUrl_, HttpsOrEmpty(kVirtualPortPage));
    return;
  }
  const TDeviceChoice& devices = options->Devices;
  if (devices.MidiInDevice < 0) {
    //% "You need to select an input port"
    view_.ShowLiveError(qtTrId("IDS_31"));
    return;
  }

  SetLiveMode(true);
  sideButtons_ = view_.SideButtons();
  view_.EnableSideButtons({});
  view_.ShowLiveMode(true);
  engine_.NotifyTransportChanged();

  MidiInChnl1Only = options->Chnl1Only;
  CreateLiveChannelStrips();
  view_.ShowLiveChannels();
  if (options->TrayIcon && view_.HideInNotificationArea()) hidTheWindow_ = true;

  run_ = std::make_unique<TLiveRun>(engine_, render_, midiIn_(), Host());
  ApplyGains();
  TLiveSetup setup;
  setup.midiInDevice = devices.MidiInDevice;
  setup.input.chnl1Only = MidiInChnl1Only;
  setup.useWasapi = devices.UseWASAPI;
  setup.wasapiDevice = static_cast<unsigned>(std::max(0, devices.WASAPIDevice));
  setup.audioOutDevice = WaveOutDeviceOf(devices.AudioOutDevice);
  setup.libraryFolder = ProgramFolder();
  setup.sampleRate = OutputSampleRate();
  engine_.StopPlaying = false;
  if (!run_->Start(setup)) {
    //% "The MIDI input port \"%s\" could not be opened."
    endReason_ = FormatS(qtTrId("strLiveStartError"), QString::fromStdString(devices.MidiInPortName));
    Stop();
    return;
  }
  engine_.NotifyTransportChanged();
}

void TLiveController::StartAtLoad() {
  const std::optional<TLiveOptions> options = view_.LiveOptions(false);
  if (options && options->StartAtLoad && options->Devices.MidiInDevice >= 0 && CanStart()) Start();
}

void TLiveController::CreateLiveChannelStrips() {
  TSoundFontSet& fonts = engine_.SoundFonts;
  const int channels = LiveChannelCount();
  // Set aside before the live mutes: the song's strips keep showing the song's.
  savedChannelsWidth_ = view_.SetSongStripsAside(channels);
  engine_.ClearChannelCCValues();
  savedSolo_ = engine_.SoloChnl.load();
  engine_.SetSoloChannel(-1);

  TSf2Riff* sf = fonts.DefaultSF2Riff.load();
  for (int i = 0; i < channels; ++i) {
    CMutedSaved[i] = engine_.ChnlMuted[i].load(kRelaxed);
    PresetsSaved[i] = fonts.ChnlPresets[i].load();
    saved_[i] = {fonts.ChnlSF2[i].load(), engine_.cVolume[i].load(kRelaxed), engine_.cPan[i].load(kRelaxed)};
    // Every live channel plays the default SoundFont.
    fonts.ChnlSF2[i] = sf;
    fonts.ChnlPresets[i] = LiveStartPreset(engine_, sf, i);
    engine_.SetChannelMuted(i, i == 3 && MuteChnl4);
  }
  view_.MakeLiveStrips(channels);
  for (int i = 0; i < channels; ++i)
    if (fonts.ChnlPresets[i].load() != nullptr) engine_.NotifyPresetChanged(i);
}

// The preset lookup knows live mode with the program: a preset picked meanwhile is the live
// channel's, and the song's program list stays as it is.
void TLiveController::SetLiveMode(bool on) {
  LiveMode = on;
  engine_.PresetLookup.Context.LiveMode = on;
}

// ---- What the live run calls ----

// The input's thread: the engine takes the program, the strip follows on the GUI thread.
void TLiveController::LiveProgramChange(int chnl, int program) {
  if (engine_.LiveProgramChange(chnl, program) && engine_.SoundFonts.ChnlPresets[chnl].load() != nullptr)
    engine_.NotifyPresetChanged(chnl);
}

void TLiveController::LiveLevels(const TVolLevel& level) {
  levels_.Push(level);
  PostToGui(&gui_, [this] { view_.ShowLiveLevels(); });
}

void TLiveController::LiveEnded(const std::string& reason) {
  PostToGui(&gui_, [this, reason] {
        //% "Live playback has ended: %s"
        if (!reason.empty()) endReason_ = FormatS(qtTrId("strLiveEnded"), QString::fromStdString(reason));
        // A stop that is running already shows the reason when it has ended.
        Stop();
        if (!stopping_) ShowEndReason();
      });
}

void TLiveController::ApplyGains() {
  if (run_) run_->SetGains(engine_.MasterVolume * engine_.BalanceL, engine_.MasterVolume * engine_.BalanceR);
}

void TLiveController::ShowEndReason() {
  if (!endReason_.isEmpty()) view_.ShowLiveError(std::exchange(endReason_, QString()));
}

// ---- Ending ----

void TLiveController::Stop() {
  if (!LiveMode || stopping_) return;
  stopping_ = true;
  engine_.StopPlaying = true;
  if (run_) {
    // The live threads' calls are queued: they run while it ends.
    run_->RequestStop();
    ServeEventsUntil([this] { return !run_->Running(); }, kLiveStopStep);
    run_->Stop();
    run_.reset();
  }
  view_.ShowLiveMode(false);
  view_.EnableSideButtons(sideButtons_);
  RestoreSongChannels();

  SetLiveMode(false);
  view_.LiveModeEnded(std::exchange(hidTheWindow_, false));
  engine_.NotifyTransportChanged();
  stopping_ = false;
  ShowEndReason();
}

// No thread runs now: the song's strips, mutes, solo, presets, SoundFonts, volumes and pans come back.
void TLiveController::RestoreSongChannels() {
  TSoundFontSet& fonts = engine_.SoundFonts;
  const int channels = LiveChannelCount();
  for (int i = 0; i < channels; ++i) {
    fonts.ChnlPresets[i] = PresetsSaved[i];
    fonts.ChnlSF2[i] = saved_[i].SoundFont;
    const auto pan = static_cast<int8_t>(saved_[i].Pan);
    engine_.cVolume[i].store(saved_[i].Volume, kRelaxed);
    engine_.cPan[i].store(pan, kRelaxed);
    engine_.SetChannelPanValue(i, pan);
  }
  view_.RestoreSongStrips(channels, savedChannelsWidth_);
  // The song's note-strip rows showed what live mode chose meanwhile.
  for (int i = 0; i < channels; ++i) {
    engine_.NotifySoundFontChanged(i);
    engine_.NotifyPresetChanged(i);
  }
  // In place again, the song's strips show the song's mutes and solo.
  for (int i = 0; i < channels; ++i) engine_.SetChannelMuted(i, CMutedSaved[i]);
  engine_.SetSoloChannel(savedSolo_);
  if (MidiIO) MidiIO->GetCCValues();
}

}  // namespace sv
