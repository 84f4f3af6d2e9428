// The channel-notes button in the main window: the note strips of a MIDI song, or the read-only
// view of a loaded MP3 file's tag.
#include <QHBoxLayout>
#include <QPushButton>

#include "app/main_window.h"
#include "app/mp3_tags_form.h"
#include "program/program_state.h"
#include "song/id3v2.h"
#include "song/midi_io.h"
#include "song/mp3_file.h"

namespace sv {

void TfSVMainWin2::CreateTagViews() {
  MP3TagsForm = new TMP3TagsForm(this);
  btnChannelNotes = new QPushButton(layTop);
  btnChannelNotes->setObjectName("btnChannelNotes");
  btnChannelNotes->setEnabled(MidiIO != nullptr || engine_.MP3Loaded);
  connect(btnChannelNotes, &QPushButton::clicked, this, &TfSVMainWin2::btnChannelNotesClick);
  // At the end of the open buttons' row, after its stretch.
  layOpen->addWidget(btnChannelNotes);
  RetranslateTagViews();
}

void TfSVMainWin2::RetranslateTagViews() {
  if (btnChannelNotes == nullptr) return;
  //% "Notes"
  btnChannelNotes->setText(qtTrId("TfSVMainWin2.btnChannelNotes"));
  //% "The note strips of the MIDI channels, or the tags of the MP3 file"
  btnChannelNotes->setToolTip(qtTrId("TfSVMainWin2.btnChannelNotes.Hint"));
}

void TfSVMainWin2::btnChannelNotesClick() {
  if (MidiIO) {
    if (fTrackNotes != nullptr) fTrackNotes->ToggleShown();
  } else if (engine_.MP3Loaded && id3v2Tag_) {
    MP3TagsForm->ShowTag(MakeTagView(*id3v2Tag_));
    MP3TagsForm->exec();
  }
}

}  // namespace sv
