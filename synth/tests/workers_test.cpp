#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "song/midi_io.h"
#include "synth/controllers.h"
#include "synth/engine.h"
#include "synth/note_store.h"
#include "synth/tests/fake_preset.h"
#include "synth/tests/voice_fixture.h"
#include "synth/voice_builder.h"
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

TEST_F(WorkersTest, AGlideOnATransposedChannelGoesBetweenTheSoundingPitches) {
  // Key 60 and then key 62 with the strip at +2 sound 62 and 64: the glide goes from 62 to 64; with
  // the strip back at 0, key 60 glides down from the 64 that sounded.
  CreateWorkers(engine_, 1);
  test::FakePreset preset;  // key 60 plays the sample at its own rate
  TNoteStore store;
  ChnlPortaOn[0] = true;
  ChnlPortaRate[0] = 0.001f;
  struct Step {
    int key, transposition;
    int fromCents, toCents;  // above key 60
  } const steps[] = {{60, 2, 200, 200}, {62, 2, 200, 400}, {60, 0, 400, 0}};
  std::vector<std::unique_ptr<TrackDataRec>> events;
  for (const Step& st : steps) {
    engine_.cPitch[0] = static_cast<int8_t>(st.transposition);
    auto e = std::make_unique<TrackDataRec>();
    e->Ctrl = kNoteOn;
    e->Chnl = 0;
    e->Note = static_cast<uint8_t>(st.key);
    e->Vel = 100;
    ASSERT_EQ(CreateWave(engine_, *e, true, &preset, store), 1);
    Workers[0]->AddNewNote(e.get());
    const WNoteWaveRec& v = e->ND->WTRz[0];
    const auto n = static_cast<uint32_t>(std::lrint(SampleRate * 0.001 * std::abs(st.toCents - st.fromCents) / 100));
    EXPECT_EQ(v.WPortamentoCount0, n) << st.key;
    EXPECT_NEAR(v.WcShiftFactor, 32768 * std::exp2(st.fromCents / 1200.0), 2) << st.key;
    RenderPieceOnWorkers(0, 400);
    EXPECT_NEAR(v.WcShiftFactor, 32768 * std::exp2(st.toCents / 1200.0), 2) << st.key;
    events.push_back(std::move(e));
  }
}

TEST_F(WorkersTest, AGlideFromANoteThatSoundedStartsThereWithEachLayerInItsOctave) {
  // Two layers an octave apart at scale tuning 50, on zones with roots 60 and 72: key 64 sounds at
  // 62 and 74, key 68 at 70 and 82. The glide from 64 to 68 starts at 62 and 74 (ratios against
  // the zone's root, where its sample plays at its own rate).
  CreateWorkers(engine_, 1);
  ChnlPortaOn[0] = true;
  ChnlPortaRate[0] = 0.001f;
  const std::vector<int16_t> sample(256, 1000);
  const auto layer = [&](int key, int root, int keyShift) {
    WNoteWaveRec v = MakeVoice(sample, std::exp2((0.5 * (key - root) + keyShift) / 12));
    v.WLoopType = 1;
    v.WELoop = static_cast<int32_t>(sample.size()) - 1;
    v.WOriginKey = static_cast<int16_t>(root);
    v.WscaleTuning = 0.5f;
    v.WKeyShift = static_cast<int16_t>(keyShift);
    return v;
  };
  TestNote first(0, 64, {layer(64, 60, 0), layer(64, 60, 12)});
  Workers[0]->AddNewNote(&first.event);
  TestNote second(0, 68, {layer(68, 72, 0), layer(68, 72, 12)});
  Workers[0]->AddNewNote(&second.event);
  const auto increment = [](double semitonesAboveRoot) { return 32768 * std::exp2(semitonesAboveRoot / 12); };
  EXPECT_NEAR(second.voice(0).WcShiftFactor, increment(62 - 72), 1);
  EXPECT_NEAR(second.voice(1).WcShiftFactor, increment(74 - 72), 1);
  RenderPieceOnWorkers(0, 1000);
  EXPECT_NEAR(second.voice(0).WcShiftFactor, increment(70 - 72), 1);
  EXPECT_NEAR(second.voice(1).WcShiftFactor, increment(82 - 72), 1);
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

TEST_F(WorkersTest, ARecordKeptFromAnEarlierRunStartsWithoutItsKeyChanges) {
  CreateWorkers(engine_, 1);
  const std::vector<int16_t> sample(64, 1000);
  TestNote& fresh = NewNote(0, 60, sample, 1.0);
  TestNote& kept = NewNote(1, 60, sample, 1.0);
  for (TestNote* n : {&fresh, &kept}) {  // a slow linear attack, which a stale release would skip
    n->voice().WVolEnv.Attack = 10000;
    n->voice().WVolEnv.AttackStep = -1;
    n->voice().WVolEnv.AttackStepS = 1e-4f;
  }
  // A stop within a block left a release waiting on the record the note plays with again.
  kept.event.ND->KeyChanges[0] = {0, TKeyChangeKind::Release, KEY_DOWN};
  kept.event.ND->KeyChangesWaiting = 1;
  Workers[0]->AddNewNote(&fresh.event);
  Workers[0]->AddNewNote(&kept.event);
  RenderPieceOnWorkers(0, 256);
  for (int i = 0; i < 256; ++i) ASSERT_EQ(Workers[0]->chnlBufL[1][i], Workers[0]->chnlBufL[0][i]) << "frame " << i;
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

// Six blocks of pieces of uneven lengths, driven between pieces as the sequencer drives them:
// notes start (some end by themselves), are released under the sustain pedal and by it, cut by
// their exclusive class, bent, moved by a controller that only some of them follow, and asked
// whether their channel still sounds. The pieces are
// rendered one by one, or queued until their block is full; the channel sums of every block and
// the answers to the sounding checks are collected.
struct SongTake {
  std::vector<float> rows;
  std::vector<bool> sounding;
};

SongTake PlayDrivenSong(TEngine& engine, int workers, bool queued) {
  static const TCCModulator pitchWheel{12700, 52, 14, 2, 16, 0}, modWheel{50, 6, 129, 0, 0, 0};
  test::ResetEngine();
  CreateWorkers(engine, workers);
  std::vector<int16_t> sine(4000), shortSample(300);
  for (size_t i = 0; i < sine.size(); ++i) sine[i] = static_cast<int16_t>(6000 * std::sin(2 * M_PI * i / 80.0));
  for (size_t i = 0; i < shortSample.size(); ++i) shortSample[i] = static_cast<int16_t>(i % 32 * 150 - 2400);
  uint32_t seed = 7;
  const auto random = [&](uint32_t n) {
    seed = seed * 1664525u + 1013904223u;
    return (seed >> 8) % n;
  };
  const auto voice = [&](int kind) {
    auto v = MakeVoice(kind == 1 ? shortSample : sine, 0.7 + random(60) / 50.0);
    if (kind != 1) {  // looped, with vibrato and the pitch wheel
      v.WLoopType = 1;
      v.WSLoop = 800;
      v.WELoop = static_cast<int32_t>(sine.size()) - 1;
      v.WVibLFOToPitch = 40;
      v.WdelayVibLFO = 0;
      v.WVibLFOfactor = 9000;
      v.CCModulatorArr = {&pitchWheel};
      if (kind == 0) v.CCModulatorArr.push_back(&modWheel);  // the vibrato's depth follows CC1
    }
    if (kind == 2) {  // decays while held and releases through the table, from where it stands
      v.WVolEnv.Sustain = 0.3f;
      v.WVolEnv.DecayStep = 2;
      v.WVolEnv.ReleaseStep = 3;
      v.WVolEnv.ReleaseStepS = 0;
      v.WVolEnv.Release = 3 * 1500;
    }
    return v;
  };
  std::vector<std::unique_ptr<TestNote>> notes;
  SongTake take;
  int next = 0;
  for (int block = 0; block < 6; ++block) {
    for (int start = 0; start < kBlockFrames;) {
      const int end = std::min(kBlockFrames, start + 1 + static_cast<int>(random(600)));
      for (int k = 0; k < 3; ++k) {
        const int chnl = static_cast<int>(random(3));
        auto v = voice(static_cast<int>(random(3)));
        notes.push_back(std::make_unique<TestNote>(chnl, 40 + static_cast<int>(random(40)),
                                                   std::initializer_list<WNoteWaveRec>{v, v}));
        if (chnl == 2) notes.back()->nd->WExclusiveClass = 1 + static_cast<uint8_t>(random(2));
        if (random(4) == 0) CutExclusiveClass(1, 2);  // before the new note joins its channel
        Workers[next]->AddNewNote(&notes.back()->event);
        next = (next + 1) % workers;
      }
      for (int k = 0; k < 3; ++k) {
        TestNote& n = *notes[random(static_cast<uint32_t>(notes.size()))];
        ReleaseNote(*n.nd, n.event.Chnl, true);
      }
      if (random(3) == 0) {
        ChnlSustain[0] = !ChnlSustain[0];
        if (!ChnlSustain[0]) ReleaseChannelNotes(0, true);
      }
      if (random(3) == 0) SetPitchWheel(1, static_cast<int>(random(16384)) - 8192);
      if (random(3) == 0) HandleController(engine, static_cast<int>(random(2)), 1, static_cast<int>(random(128)));
      take.sounding.push_back(ChannelHasSoundingNote(static_cast<int>(random(3))));
      if (queued) {
        QueuePiece(static_cast<uint16_t>(start), static_cast<uint16_t>(end));
        if (end == kBlockFrames) RenderQueuedPieces();
      } else {
        RenderPieceOnWorkers(static_cast<uint16_t>(start), static_cast<uint16_t>(end));
      }
      for (auto& w : Workers)
        if (w) w->Finished.clear();  // the test's notes own their records
      start = end;
    }
    for (int c = 0; c < 3; ++c) {
      for (const bool left : {true, false}) {
        std::vector<float> row(kBlockFrames, 0);
        for (auto& w : Workers) {
          if (!w) continue;
          auto& buf = left ? w->chnlBufL[c] : w->chnlBufR[c];
          for (int m = 0; m < kBlockFrames; ++m) row[m] += buf[m];
          buf.fill(0);
        }
        take.rows.insert(take.rows.end(), row.begin(), row.end());
      }
    }
  }
  FreeAllWorkerNotes();
  EndWorkers();
  return take;
}

TEST_F(WorkersTest, QueuedPiecesSoundAsPiecesRenderedOneByOne) {
  const SongTake oneByOne = PlayDrivenSong(engine_, 1, false);
  const SongTake queued = PlayDrivenSong(engine_, 1, true);
  // One worker sums in the same order either way: the same sound to the last bit.
  EXPECT_EQ(queued.sounding, oneByOne.sounding);
  ASSERT_NO_FATAL_FAILURE(test::ExpectSameSound(oneByOne.rows, queued.rows, 0, 1e9));
  const SongTake eight = PlayDrivenSong(engine_, kMaxWorkers, true);
  EXPECT_EQ(eight.sounding, oneByOne.sounding);
  ASSERT_NO_FATAL_FAILURE(test::ExpectSameSound(oneByOne.rows, eight.rows, 0.05, 1e9));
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
