/*
 * Renders single notes without worker threads and clears the engine state that outlives a test.
 */
#include "synth/tests/voice_fixture.h"

#include "synth/note_renderer.h"

namespace sv::test {

Rendered RenderPiece(TestNote& note, int frames, float voiceEndLevel) {
  Rendered r;
  r.L.assign(static_cast<size_t>(frames), 0);
  r.R.assign(static_cast<size_t>(frames), 0);
  r.finished = RenderNotePiece(note.event, r.L.data(), r.R.data(), 0, frames, voiceEndLevel, note.nd->WKeyState);
  return r;
}

void ResetEngine() {
  EnsureTables();
  // A failed ASSERT leaves a test before its own EndWorkers call, so workers may still exist here.
  EndWorkers();
  ResetChannelControllers(-1);
  for (auto& c : LastControllerValue) c = {};
}

}  // namespace sv::test
