#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "song/midi_io.h"
#include "synth/controllers.h"
#include "synth/engine.h"
#include "synth/note_store.h"
#include "synth/tests/voice_fixture.h"
#include "synth/workers.h"

namespace sv {
namespace {

using test::MakeVoice;
using test::TestNote;

class WorkersTest : public ::testing::Test {
 protected:
  void SetUp() override { test::ResetEngine(); }
  void TearDown() override { EndWorkers(); }

  TestNote& NewNote(int chnl, int key, const std::vector<int16_t>& sample, double ratio) {
    auto v = MakeVoice(sample, ratio);
    v.WLoopType = 1;
    v.WELoop = static_cast<int32_t>(sample.size()) - 1;
    v.WOriginKey = static_cast<int16_t>(key);
    notes_.push_back(std::make_unique<TestNote>(chnl, key, std::initializer_list<WNoteWaveRec>{v}));
    return *notes_.back();
  }
  TEngine engine_;  // each test's own
  std::vector<std::unique_ptr<TestNote>> notes_;
};

TEST_F(WorkersTest, GlideReachesTheTargetAfterRateTimesDistance) {
  CreateWorkers(engine_, 1);
  const std::vector<int16_t> sample(256, 1000);
  ChnlPortaOn[0] = true;
  ChnlPortaRate[0] = 0.001f;  // seconds per semitone
  ChnlPortaLastNote[0] = 60;
  TestNote& note = NewNote(0, 72, sample, 2.0);  // an octave above key 60
  note.voice().WOriginKey = 60;
  Workers[0]->AddNewNote(&note.event);
  const uint32_t n = static_cast<uint32_t>(std::lrint(SampleRate * 0.001 * 12));
  EXPECT_EQ(note.voice().WPortamentoCount0, n);
  EXPECT_EQ(note.voice().WcShiftFactor, 32768);  // starts at the source key's pitch
  RenderPieceOnWorkers(0, static_cast<uint16_t>(n / 2));
  EXPECT_NEAR(note.voice().WcShiftFactor, 1.5 * 32768, 80);
  RenderPieceOnWorkers(static_cast<uint16_t>(n / 2), static_cast<uint16_t>(n));
  EXPECT_EQ(note.voice().WPortamentoCount0, 0u);
  EXPECT_EQ(note.voice().WcShiftFactor, 65536);
}

TEST_F(WorkersTest, BendDuringAGlideKeepsTheGlideGoing) {
  CreateWorkers(engine_, 1);
  static const TCCModulator pitchWheel{12700, 52, 14, 2, 16, 0};
  const std::vector<int16_t> sample(256, 1000);
  ChnlPortaOn[0] = true;
  ChnlPortaRate[0] = 0.001f;
  ChnlPortaLastNote[0] = 60;
  TestNote& note = NewNote(0, 72, sample, 2.0);
  note.voice().WOriginKey = 60;
  note.voice().CCModulatorArr = {&pitchWheel};
  Workers[0]->AddNewNote(&note.event);
  const int n = static_cast<int>(note.voice().WPortamentoCount0);
  RenderPieceOnWorkers(0, 100);
  const int beforeBend = note.voice().WcShiftFactor;
  SetPitchWheel(0, 8191);  // +200 cents
  const double bend = std::exp2(199.97 / 1200);
  EXPECT_NEAR(note.voice().WcShiftFactor, beforeBend * bend, 40);  // no snap back to the source pitch
  RenderPieceOnWorkers(100, static_cast<uint16_t>(n + 10));
  EXPECT_NEAR(note.voice().WcShiftFactor, 65536 * bend, 2);
}

TEST_F(WorkersTest, EightWorkersRenderTheSameChordAsOne) {
  std::vector<int16_t> sample(512);
  for (size_t i = 0; i < sample.size(); ++i) sample[i] = static_cast<int16_t>(8000 * std::sin(2 * M_PI * i / 64.0));
  const int keys[] = {48, 52, 55, 60, 64, 67, 72, 76, 79, 84};
  const auto render = [&](int workers) {
    CreateWorkers(engine_, workers);
    notes_.clear();
    for (size_t k = 0; k < std::size(keys); ++k) {
      TestNote& note = NewNote(static_cast<int>(k % 3), keys[k], sample, std::exp2((keys[k] - 60) / 12.0));
      note.voice().WVibLFOToPitch = 30;
      note.voice().WdelayVibLFO = 0;
      note.voice().WVibLFOfactor = 20000;
      Workers[k % static_cast<size_t>(workers)]->AddNewNote(&note.event);
    }
    std::vector<float> mix(3 * kBlockFrames * 4, 0);
    for (int block = 0; block < 4; ++block) {
      ClearWorkerBuffers();
      for (int piece = 0; piece < 4; ++piece)
        RenderPieceOnWorkers(static_cast<uint16_t>(piece * 512), static_cast<uint16_t>(piece * 512 + 512));
      for (int w = 0; w < workers; ++w)
        for (int ch = 0; ch < 3; ++ch)
          for (int m = 0; m < kBlockFrames; ++m)
            mix[(ch * 4 + block) * kBlockFrames + m] += Workers[w]->chnlBufL[ch][m];
    }
    EndWorkers();
    return mix;
  };
  const auto one = render(1);
  const auto eight = render(8);
  ASSERT_NO_FATAL_FAILURE(test::ExpectSameSound(one, eight, 1e-2, 1e6));
}

TEST_F(WorkersTest, NotesPlayingFollowsStartAndEnd) {
  CreateWorkers(engine_, 2);
  const std::vector<int16_t> shortSample(20, 1000);
  TestNote& a = NewNote(4, 60, shortSample, 1.0);
  a.voice().WLoopType = 0;  // one-shot: ends within the first piece
  TestNote& b = NewNote(4, 64, shortSample, 1.0);
  static const TCCModulator modWheel{50, 6, 129, 0, 0, 0};
  b.voice().CCModulatorArr = {&modWheel};
  Workers[0]->AddNewNote(&a.event);
  Workers[1]->AddNewNote(&b.event);
  EXPECT_EQ(engine_.notes_playing[4], 2);
  CountActiveVoices();
  EXPECT_EQ(VoiceCount, 2);
  RenderPieceOnWorkers(0, 256);
  EXPECT_EQ(engine_.notes_playing[4], 1);
  EXPECT_TRUE(Workers[0]->zNotes.empty());
  CountActiveVoices();
  EXPECT_EQ(VoiceCount, 1);
  FreeAllWorkerNotes();
  EXPECT_TRUE(Workers[1]->zNotes.empty());
  EXPECT_TRUE(b.voice().CCModulatorArr.empty());
  EXPECT_EQ(engine_.notes_playing[4], 0);
  engine_.NoteEndedOn(4);  // never below zero
  EXPECT_EQ(engine_.notes_playing[4], 0);
}

TEST(NoteStore, AllocatesAVoiceRecordWhenANoteFirstSounds) {
  TMidiIO song;
  TrackDataRec on, other;
  TNoteStore& store = NoteStoreOf(song);
  EXPECT_EQ(&NoteStoreOf(song), &store);
  EXPECT_EQ(store.Count(), 0u);
  const PNoteData nd = store.Acquire(on);
  EXPECT_EQ(on.ND, nd);
  EXPECT_EQ(store.Acquire(on), nd);  // a restart reuses it
  EXPECT_EQ(other.ND, nullptr);
  EXPECT_EQ(store.Count(), 1u);
  EXPECT_EQ(nd->nWTRz, 0);
}

}  // namespace
}  // namespace sv

namespace sv {
namespace {

TEST(NoteStore, EndedNotesHandTheirRecordsBackForReuse) {
  test::ResetEngine();
  TEngine engine;
  CreateWorkers(engine, 1);
  TNoteStore store;
  const std::vector<int16_t> sample(20, 1000);
  TrackDataRec a, b;
  a.Chnl = b.Chnl = 1;
  a.Note = 60;
  b.Note = 62;
  store.Acquire(a)->WTRz[0] = test::MakeVoice(sample);  // a one-shot of 20 frames
  a.ND->nWTRz = 1;
  Workers[0]->AddNewNote(&a);
  RenderPieceOnWorkers(0, 64);
  EXPECT_TRUE(Workers[0]->zNotes.empty());
  RecycleFinishedNotes(store);
  EXPECT_EQ(a.ND, nullptr);
  EXPECT_EQ(store.FreeCount(), 1u);
  const PNoteData reused = store.Acquire(b);
  EXPECT_EQ(store.Count(), 1u);
  EXPECT_EQ(reused->nWTRz, 0);  // handed out cleared
  EXPECT_EQ(reused->WTRz[0].WSize, 0u);
  // A build that wrote voices and then failed counts none; the voices written are cleared too.
  reused->WTRz[2] = test::MakeVoice(sample);
  reused->VoicesWritten = 3;
  store.Recycle(b);
  const PNoteData again = store.Acquire(b);
  EXPECT_EQ(again->WTRz[2].WSize, 0u);
  EXPECT_EQ(again->WTRz[2].Wave.L, nullptr);
  EXPECT_EQ(again->VoicesWritten, 0);

  TrackDataRec foreign;  // a record the store did not hand out stays with its note
  TNoteData own;
  foreign.ND = &own;
  store.Recycle(foreign);
  EXPECT_EQ(foreign.ND, &own);
  EndWorkers();
}

}  // namespace
}  // namespace sv
