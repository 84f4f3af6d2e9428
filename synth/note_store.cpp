#include "synth/note_store.h"

namespace sv {

PNoteData TNoteStore::Acquire(TrackDataRec& note) {
  if (note.ND == nullptr) {
    notes_.push_back(std::make_unique<TNoteData>());
    note.ND = notes_.back().get();
  }
  return note.ND;
}

TNoteStore& NoteStoreOf(TMidiIO& song) {
  auto* store = dynamic_cast<TNoteStore*>(song.NoteDataOwner.get());
  if (store == nullptr) {
    // Records of another owner would dangle once it is replaced, so every note forgets them.
    for (auto& track : song.TrackInfo)
      for (auto& e : track.Data) e->ND = nullptr;
    auto fresh = std::make_unique<TNoteStore>();
    store = fresh.get();
    song.NoteDataOwner = std::move(fresh);
  }
  return *store;
}

}  // namespace sv
