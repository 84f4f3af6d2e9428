// The note strips window in the main window: created hidden, its rows made and filled by the song
// loader through the hooks, its bars counting from the sequencer's start and following the beats.
#include <QAction>
#include <QMetaObject>
#include <algorithm>

#include "app/channel_strip.h"
#include "app/main_window.h"
#include "browser/track_control_frame.h"
#include "browser/track_notes.h"
#include "program/message_bus.h"
#include "song/channel_tables.h"
#include "synth/engine_state.h"

namespace sv {
namespace {

TTrackControlFrame1* Row(int ch) { return ch >= 0 && ch < kMidiChannels ? TrackCtrls[static_cast<size_t>(ch)] : nullptr; }

}  // namespace

void TfSVMainWin2::CreateNoteStripViews() {
  fTrackNotes = new TfTrackNotes(*this, this);
  TfTrackNotes* n = fTrackNotes;
  Views.NoteStripsReset = [n] { n->Reset(); };
  Views.NoteStripsCreateRow = [n](int ch, int numNotes) {
    TTrackControlFrame1* row = n->CreateChnlControl(ch);
    if (row == nullptr) return;
    row->SetNumNotes(static_cast<uint32_t>(std::max(numNotes, 0)));
    row->ShowVolumePan(ChnlMaxVolume[static_cast<size_t>(ch)], ChnlFirstPan[static_cast<size_t>(ch)] - 64);
  };
  Views.NoteStripsFinalize = [n] { n->Finalize(); };
  Views.NoteStripsSetPosition = [n](float tick) { n->SetPosition(tick); };
  // The sequencer's thread calls this as a run starts and ends: the counters start again before
  // any note, the bars follow on the GUI thread.
  Views.NoteStripsPlaying = [this, n](bool on) {
    for (auto& count : engine_.notes_started) count.store(0, std::memory_order_relaxed);
    QMetaObject::invokeMethod(n, [n, on] { n->StartStopPlaying(on); }, Qt::QueuedConnection);
  };
  Views.NoteStripsShowPreset = [this](int ch, const QString& shown) {
    TTrackControlFrame1* row = Row(ch);
    if (row == nullptr) return;
    // The strip's button text is cut to its width and has "&" doubled; the row has room for the name.
    const RPresetDataPtr preset = engine_.SoundFonts.ChnlPresets[static_cast<size_t>(ch)].load();
    row->SetPresetName(preset != nullptr ? QString::fromStdString(preset->PresetName) : QString(shown).replace("&&", "&"));
  };
  Views.NoteStripsShowSoundFont = [](int ch, const std::string& soundFont) {
    if (TTrackControlFrame1* row = Row(ch)) row->SetFilename(soundFont);
  };
  Views.NoteStripsShowMute = [](int ch, bool muted) {
    if (TTrackControlFrame1* row = Row(ch)) row->SetMuted(muted);
  };
  Views.NoteStripsRepaint = [n] { n->ShowMutes(); };
  Views.NoteStripsToggle = [n] {
    if (n->isVisible()) {
      n->hide();
      return;
    }
    n->show();
    n->raise();
  };
  connect(&MessageBus(), &TMessageBus::beat, n, [] {
    for (TTrackControlFrame1* row : TrackCtrls)
      if (row != nullptr) row->ShowNotesPlaying();
  });
}

IChannelStrip* TfSVMainWin2::Strip(int channel) {
  return channel >= 0 && channel < kMidiChannels ? ChnlCtrls[static_cast<size_t>(channel)] : nullptr;
}

}  // namespace sv
