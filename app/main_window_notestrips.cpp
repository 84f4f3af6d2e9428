// The note strips window in the main window: created hidden, its rows made and filled by the song
// loader through the hooks, its bars counting from the sequencer's start and following the beats.
#include <QAction>
#include <QMetaObject>
#include <QPushButton>
#include <algorithm>

#include "app/channel_strip.h"
#include "app/main_window.h"
#include "browser/track_control_frame.h"
#include "browser/track_notes.h"
#include "program/message_bus.h"
#include "song/channel_tables.h"
#include "synth/engine_state.h"

namespace sv {
void TfSVMainWin2::CreateNoteStripViews() {
  fTrackNotes = new TfTrackNotes(*this, barGrid_, this);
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
  Views.NoteStripsToggle = [n] {
    if (n->isVisible()) {
      n->hide();
      return;
    }
    n->show();
    n->raise();
  };
  Views.UpdatePlayButtons = [n, others = std::move(Views.UpdatePlayButtons)] {
    CallHook(others);
    n->UpdatePlayButtons();
  };
  connect(&MessageBus(), &TMessageBus::beat, n, [] {
    for (TTrackControlFrame1* row : TrackCtrls)
      if (row != nullptr) row->ShowNotesPlaying();
  });
}

void TfSVMainWin2::PauseClick() { PlayPause->trigger(); }

ITrackNotesHost::TTransportButtons TfSVMainWin2::TransportButtons() const {
  const auto shown = [](const QPushButton* b) { return TButtonState{!b->isHidden(), b->isEnabled()}; };
  return {shown(btnPlay), shown(btnStop), shown(btnPause)};
}

IChannelStrip* TfSVMainWin2::Strip(int channel) {
  return strips_[channel];
}

}  // namespace sv
