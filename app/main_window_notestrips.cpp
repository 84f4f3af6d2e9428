// The note strips window in the main window: created hidden, its rows made and filled by the song
// loader, its bars counting from the sequencer's start and following the beats.
#include <QAction>
#include <QMetaObject>
#include <algorithm>

#include "app/main_window.h"
#include "browser/track_control_frame.h"
#include "browser/track_notes.h"
#include "program/message_bus.h"
#include "program/queued_call.h"
#include "song/channel_tables.h"

namespace sv {

void TfSVMainWin2::CreateNoteStripViews() {
  fTrackNotes = new TfTrackNotes(*this, barGrid_, this);
  TfTrackNotes* n = fTrackNotes;
  connect(&MessageBus(), &TMessageBus::beat, n, &TfTrackNotes::ShowNotesPlaying);
}

void TfSVMainWin2::CreateNoteRow(int ch, int numNotes) {
  if (fTrackNotes == nullptr) return;
  TTrackControlFrame1* row = fTrackNotes->CreateChnlControl(ch);
  if (row == nullptr) return;
  row->SetNumNotes(static_cast<uint32_t>(std::max(numNotes, 0)));
  row->ShowVolumePan(ChnlMaxVolume[static_cast<size_t>(ch)], ChnlFirstPan[static_cast<size_t>(ch)] - 64);
}

// The sequencer's thread calls this as a run starts and ends: the counters start again before any
// note, the bars follow on the GUI thread.
void TfSVMainWin2::NoteStripsPlaying(bool on) {
  TfTrackNotes* n = fTrackNotes;
  if (n == nullptr) return;
  for (auto& count : engine_.notes_started) count.store(0, std::memory_order_relaxed);
  PostToGui(n, [n, on] { n->StartStopPlaying(on); });
}

IChannelStrip* TfSVMainWin2::Strip(int channel) { return strips_[channel]; }

}  // namespace sv
