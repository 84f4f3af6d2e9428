#pragma once
// The voice records of a song's sounding notes. A note's TNoteData is allocated the first time the
// note sounds (most notes of a long song never sound in a given run) and lives as long as the song.
#include <memory>
#include <vector>

#include "song/midi_io.h"
#include "synth/voice_records.h"

namespace sv {

class TNoteStore : public INoteDataOwner {
 public:
  // The note's voice records, allocated cleared on first use and set into note.ND.
  PNoteData Acquire(TrackDataRec& note);
  size_t Count() const { return notes_.size(); }

 private:
  std::vector<std::unique_ptr<TNoteData>> notes_;
};

// The store of a song, created on first use.
TNoteStore& NoteStoreOf(TMidiIO& song);

}  // namespace sv
