#pragma once
// The voice records of a song's sounding notes. A note's TNoteData (room for 51 voices, about 20 KB)
// is taken when the note first sounds and handed back when it has ended, so that a long song needs
// only as many records as notes sound at once. The store owns every record it handed out.
#include <memory>
#include <unordered_set>
#include <vector>

#include "song/midi_io.h"
#include "synth/voice_records.h"

namespace sv {

class TNoteStore : public INoteDataOwner {
 public:
  // The note's voice records, set into note.ND: the note's own when it has one, else a free one or a
  // new one. The builder clears the voices it fills.
  PNoteData Acquire(TrackDataRec& note);
  // The note has ended: its record becomes free for other notes and note.ND is cleared. Records
  // this store did not hand out are left alone.
  void Recycle(TrackDataRec& note);
  size_t Count() const { return notes_.size(); }
  size_t FreeCount() const { return free_.size(); }

 private:
  std::vector<std::unique_ptr<TNoteData>> notes_;
  std::unordered_set<const TNoteData*> owned_;
  std::vector<PNoteData> free_;
};

// The store of a song, created on first use.
TNoteStore& NoteStoreOf(TMidiIO& song);

}  // namespace sv
