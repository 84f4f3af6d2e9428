// The follower: its poll stepped by hand on a fake device whose clock the test moves, and the
// thread itself seeking, pausing and stopping while it polls.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "browser/follower.h"
#include "browser/level_queue.h"
#include "platform/wave_out.h"
#include "song/midi_io.h"
#include "synth/mixer.h"

namespace sv {
namespace {

constexpr int kRate = 44100;
constexpr int kBar = 384;  // 4/4 at PPQN 96

// A song written straight into the merged event list (what the follower reads): End puts the
// events in time order and adds the song-end event.
struct TListSong {
  TMidiIO song;
  TListSong() { song.PPQN = 96; }
  TrackDataRec& Add(int32_t when, uint8_t ctrl, uint8_t note = 0, int8_t chnl = 0) {
    auto e = std::make_unique<TrackDataRec>();
    e->When = when;
    e->Ctrl = ctrl;
    e->Note = note;
    e->Chnl = chnl;
    song.MEvents.Add(e.get());
    song.GeneratedEvents.push_back(std::move(e));
    return *song.GeneratedEvents.back();
  }
  void Notes(int32_t from, int32_t to, int32_t step) {
    for (int32_t t = from; t < to; t += step) Add(t, kNoteOn, 60).NLength = step / 2;
  }
  void Tempo(int32_t when, int32_t tempo) { Add(when, kMeta, 0x51).Tempo = tempo; }
  void End(int32_t when) {
    std::stable_sort(song.MEvents.L.begin(), song.MEvents.L.end(),
                     [](PTrackDataRec a, PTrackDataRec b) { return a->When < b->When; });
    Add(when, kSongEnd);
  }
};

struct TCall {
  std::string kind;
  int value;
  uint64_t epoch;
  bool operator==(const TCall& o) const { return kind == o.kind && value == o.value; }
};

class TRecordingSink : public IFollowerSink {
 public:
  void NewEpoch(uint64_t epoch) override { Record("epoch", 0, epoch); }
  void Progress(float tick, uint64_t epoch) override { Record("progress", static_cast<int>(tick), epoch); }
  void MidiProg(int channel, uint64_t epoch) override { Record("prog", channel, epoch); }
  void MidiTempo(int tempo, uint64_t epoch) override { Record("tempo", tempo, epoch); }
  void LyricIndex(int position, uint64_t epoch) override { Record("lyric", position, epoch); }
  void Chord(int index, uint64_t epoch) override { Record("chord", index, epoch); }
  void Beat(uint64_t epoch) override { Record("beat", 0, epoch); }

  // The calls of the event table, without progress and epochs.
  std::vector<TCall> Events() {
    std::lock_guard lock(mutex_);
    std::vector<TCall> out;
    for (const TCall& c : calls_)
      if (c.kind != "progress" && c.kind != "epoch") out.push_back(c);
    return out;
  }
  std::vector<TCall> Of(const std::string& kind) {
    std::lock_guard lock(mutex_);
    std::vector<TCall> out;
    for (const TCall& c : calls_)
      if (c.kind == kind) out.push_back(c);
    return out;
  }
  void Clear() {
    std::lock_guard lock(mutex_);
    calls_.clear();
  }

 private:
  void Record(const char* kind, int value, uint64_t epoch) {
    std::lock_guard lock(mutex_);
    calls_.push_back({kind, value, epoch});
  }
  std::mutex mutex_;
  std::vector<TCall> calls_;
};

// The fake device with a long silent buffer queued, so that its clock can be moved.
class TDevice {
 public:
  TDevice() : pcm_(static_cast<size_t>(kSeconds) * kRate * 2) {
    out.Open(kWaveMapper, kRate);
    header_.Data = pcm_.data();
    header_.BufferLength = static_cast<uint32_t>(pcm_.size() * sizeof(int16_t));
    out.PrepareHeader(header_);
    out.Write(header_);
  }
  ~TDevice() { out.Reset(); }
  void Play(double seconds) { out.AdvanceFrames(static_cast<uint64_t>(seconds * kRate)); }
  void PlayFrames(uint64_t frames) { out.AdvanceFrames(frames); }
  // What the sequencer's seek does to the device around the follower's GoToPos.
  void Seek(TRealTimeThread& follower, int when) {
    out.Pause();
    out.Reset();
    follower.Pause();
    follower.GoToPos(when);
    out.Restart();
    out.Write(header_);
    follower.Continue();
  }
  FakeWaveOut out;

 private:
  static constexpr int kSeconds = 4;  // longer than any test plays between two seeks
  std::vector<int16_t> pcm_;
  WaveHeader header_;
};

struct TFollowerRig {
  TListSong list;
  TDevice device;
  TRecordingSink sink;
  TVolLevelQueue levels;
  std::vector<TBPMFactor> factors;
  std::mutex factorsMutex;
  std::atomic<bool> stopPlaying{false};
  TFollowerSources Sources(bool skipSilence = false, float factor = 1) {
    TFollowerSources s;
    s.Song = &list.song;
    s.Device = &device.out;
    s.BPMFactors = [this] {
      std::lock_guard lock(factorsMutex);
      return factors;
    };
    s.RunGoesOn = [this] { return !stopPlaying; };
    s.Levels = &levels;
    s.SkipSilenceStart = skipSilence;
    s.SampleRate = kRate;
    s.TempoFactor = factor;
    return s;
  }
  // A song of notes through `bars` bars of 4/4, then its end.
  void Bars(int bars) {
    list.Notes(0, bars * kBar, 96);
    list.End(bars * kBar);
  }
  // A follower through its start steps, polled by hand.
  std::unique_ptr<TRealTimeThread> Started(bool skipSilence = false, float factor = 1) {
    auto f = std::make_unique<TRealTimeThread>(Sources(skipSilence, factor), sink);
    f->StartWithoutThread();
    return f;
  }
  // Plays `seconds` and polls once.
  bool Step(TRealTimeThread& f, double seconds) {
    device.Play(seconds);
    return f.PollOnce();
  }
};

TEST(Follower, TicksAdvanceWithTheDeviceByTempoAndFactor) {
  struct Case {
    float factor;
    int afterHalfSecond, afterOneSecond;
  };
  for (const Case c : {Case{1, 96, 192}, Case{2, 192, 384}, Case{0.5f, 48, 96}}) {
    TFollowerRig rig;
    rig.Bars(20);
    auto f = rig.Started(false, c.factor);
    EXPECT_EQ(f->FollowTick(), 0);
    rig.Step(*f, 0.5);
    EXPECT_EQ(f->FollowTick(), c.afterHalfSecond) << "factor " << c.factor;
    rig.Step(*f, 0.5);
    EXPECT_EQ(f->FollowTick(), c.afterOneSecond) << "factor " << c.factor;
  }
}

TEST(Follower, TempoEventsChangeTheRateAndATempoOfZeroIsNotTaken) {
  TFollowerRig rig;
  rig.list.Tempo(0, 500000);
  rig.list.Tempo(48, 0);
  rig.list.Tempo(200, 250000);
  rig.Bars(20);
  auto f = rig.Started();
  rig.Step(*f, 0.5);  // passes 0 and 48: still 120 bpm
  rig.Step(*f, 0.5);
  EXPECT_EQ(f->FollowTick(), 192);
  rig.Step(*f, 0.5);  // passes 250000 at 200: twice as fast from the next poll
  EXPECT_EQ(f->FollowTick(), 288);
  rig.Step(*f, 0.5);
  EXPECT_EQ(f->FollowTick(), 480);
  EXPECT_EQ(rig.sink.Of("tempo"), (std::vector<TCall>{{"tempo", 500000, 0}, {"tempo", 250000, 0}}));
}

TEST(Follower, TempoFactorChangesAreTakenAtTheirTickOneAPoll) {
  TFollowerRig rig;
  rig.Bars(20);
  rig.factors = {{2, 192}, {1, 192}};
  auto f = rig.Started();
  rig.Step(*f, 0.5);
  rig.Step(*f, 0.5);
  EXPECT_EQ(f->FollowTick(), 192);  // not taken before its tick
  rig.Step(*f, 0.5);                // factor 2 taken at 192
  EXPECT_EQ(f->FollowTick(), 384);
  rig.Step(*f, 0.5);  // the second entry only on the next poll
  EXPECT_EQ(f->FollowTick(), 480);
}

TEST(Follower, SkipSilenceStartsAtTheFirstNoteAndHandsNothingBefore) {
  TFollowerRig rig;
  rig.list.Add(0, kProgram, 0, 3);
  rig.list.Add(96, kBeat);
  rig.list.Tempo(384, 250000);
  rig.list.Add(400, kMeta, 5).LyricPos = 1;
  rig.list.Notes(768, 20 * kBar, 96);
  rig.list.End(20 * kBar);
  rig.list.song.LyricsNote = 5;
  auto f = rig.Started(true);
  EXPECT_EQ(FirstNoteOnTick(rig.list.song), 768);
  EXPECT_EQ(f->FollowTick(), 768);
  EXPECT_DOUBLE_EQ(f->FollowTickF(), 768);
  rig.Step(*f, 0.5);
  EXPECT_EQ(f->FollowTick(), 768 + 192);  // the skipped tempo change is in force
  EXPECT_TRUE(rig.sink.Events().empty());
}

TEST(Follower, FirstNoteOnTickIsZeroWithoutNotes) {
  TListSong list;
  list.Add(50, kProgram);
  list.End(100);
  EXPECT_EQ(FirstNoteOnTick(list.song), 0);
}

TEST(Follower, DispatchesTheEventTableAndNeverTheSongEnd) {
  using E = TrackDataRec;
  struct Row {
    uint8_t lyricsNote;
    TrackDataRec e;
    std::vector<TCall> expected;
  };
  const std::vector<Row> rows = {
      {176, E{.Ctrl = kController, .Note = 31, .LyricPos = 7}, {{"lyric", 7, 0}}},
      {176, E{.Ctrl = kController, .Note = 31}, {}},  // no position in the karaoke list
      {176, E{.Ctrl = kController, .Note = 7, .LyricPos = 7}, {}},
      {5, E{.Ctrl = kController, .Note = 31, .LyricPos = 7}, {}},  // lyrics are not in controller 31
      {5, E{.Ctrl = kProgram, .Note = 10, .Chnl = 4}, {{"prog", 4, 0}}},
      {5, E{.Ctrl = kSysEx, .Note = 0xF1, .Chnl = -1, .Tempo = 12}, {{"chord", 12, 0}}},
      {5, E{.Ctrl = kSysEx, .Note = 0xF2, .Chnl = -1, .Tempo = 12}, {}},
      {5, E{.Ctrl = kBeat}, {{"beat", 0, 0}}},
      {5, E{.Ctrl = kMeta, .Note = 0x51, .Chnl = -1, .Tempo = 600000}, {{"tempo", 600000, 0}}},
      {5, E{.Ctrl = kMeta, .Note = 0x7F, .Chnl = -1, .Vel = 1, .Tempo = 3}, {{"chord", 3, 0}}},
      {5, E{.Ctrl = kMeta, .Note = 0x7F, .Chnl = -1, .Tempo = 3}, {}},
      {5, E{.Ctrl = kMeta, .Note = 5, .Chnl = -1, .LyricPos = 9}, {{"lyric", 9, 0}}},
      {5, E{.Ctrl = kMeta, .Note = 5, .Chnl = -1, .Vel = 1, .LyricPos = 9}, {}},  // Vel 1: not a syllable
      {5, E{.Ctrl = kMeta, .Note = 5, .Chnl = -1}, {}},
      {1, E{.Ctrl = kMeta, .Note = 5, .Chnl = -1, .LyricPos = 9}, {}},  // not the song's lyric type
      {5, E{.Ctrl = kNoteOn, .Note = 60, .Vel = 100}, {}},
      {5, E{.Ctrl = kPitchBend}, {}},
  };
  for (size_t i = 0; i < rows.size(); ++i) {
    TFollowerRig rig;
    rig.list.song.LyricsNote = rows[i].lyricsNote;
    TrackDataRec& e = rig.list.Add(10, rows[i].e.Ctrl);
    e = rows[i].e;
    e.When = 10;
    // The last event is never handed on, whatever it is.
    rig.list.Add(20, kProgram, 0, 15);
    auto f = rig.Started();
    EXPECT_FALSE(rig.Step(*f, 1.0)) << "row " << i << ": the cursor reached the last event";
    EXPECT_EQ(rig.sink.Events(), rows[i].expected) << "row " << i;
  }
}

TEST(Follower, HandsEventsOverInSongOrderWhenPassed) {
  TFollowerRig rig;
  rig.list.Add(0, kProgram, 0, 1);
  rig.list.Add(90, kProgram, 0, 2);
  rig.list.Add(96, kProgram, 0, 3);  // passed only when the tick is above it
  rig.list.Add(150, kProgram, 0, 4);
  rig.list.End(1000);
  auto f = rig.Started();
  rig.Step(*f, 0.5);
  EXPECT_EQ(rig.sink.Events(), (std::vector<TCall>{{"prog", 1, 0}, {"prog", 2, 0}}));
  rig.Step(*f, 0.5);
  EXPECT_EQ(rig.sink.Events().size(), 4u);
}

TEST(Follower, LevelSnapshotOncePerBlockAndAtOnceAfterAReset) {
  TFollowerRig rig;
  rig.Bars(20);
  PeakL = 0.25f;
  PeakR = 0.5f;
  ChnlPeakLevels[3].L = 0.125f;
  auto f = rig.Started();
  // 1000 frames a poll: snapshots once 2048 frames have passed since the last one.
  std::vector<size_t> queued;
  for (int poll = 0; poll < 7; ++poll) {
    rig.device.PlayFrames(1000);
    f->PollOnce();
    queued.push_back(rig.levels.Size());
  }
  EXPECT_EQ(queued, (std::vector<size_t>{0, 0, 1, 1, 1, 2, 2}));
  const TVolLevel level = *rig.levels.Pop();
  EXPECT_EQ(level.Vol_L, 0.25f);
  EXPECT_EQ(level.Vol_R, 0.5f);
  EXPECT_EQ(level.ChnlVolumes[3].Vol_L, 0.125f);
  // Each snapshot hands over the position it was taken at.
  const auto progress = rig.sink.Of("progress");
  ASSERT_EQ(progress.size(), 2u);
  EXPECT_EQ(progress[0].value, 8);  // 2000 frames (8.7 ticks) played before the third poll's advance

  // After a reset the device's position goes back: a snapshot at the next poll.
  rig.device.out.Reset();
  f->PollOnce();
  EXPECT_EQ(rig.levels.Size(), 2u);
  EXPECT_EQ(rig.sink.Of("progress").size(), 3u);
  PeakL = PeakR = 0;
  ChnlPeakLevels[3].L = 0;
}

TEST(Follower, GoToPosBothWaysWithAndWithoutSkipSilence) {
  struct Case {
    bool skip;
    int target;
    int expected;
    int afterHalfSecond;  // the tempo in force at the target: 250000 from bar 10
  };
  for (const Case c : {Case{false, 19 * kBar, 19 * kBar, 19 * kBar + 192}, Case{true, 19 * kBar, 19 * kBar, 19 * kBar + 192},
                       Case{false, 0, 0, 96}, Case{true, 0, 96, 192}}) {
    TFollowerRig rig;
    rig.list.Notes(96, 40 * kBar, 96);
    rig.list.Tempo(9 * kBar, 250000);
    rig.list.Add(12 * kBar + 1, kProgram, 0, 5);
    rig.list.End(40 * kBar);
    auto f = rig.Started(c.skip);
    // Forward first, past the tempo change and the program change: taken silently.
    const uint64_t startEpoch = f->Epoch();
    rig.device.Seek(*f, 30 * kBar);
    EXPECT_GT(f->Epoch(), startEpoch);
    EXPECT_EQ(f->FollowTick(), 30 * kBar);
    rig.Step(*f, 0.5);
    EXPECT_EQ(f->FollowTick(), 30 * kBar + 192);
    // Then back.
    const uint64_t forwardEpoch = f->Epoch();
    rig.device.Seek(*f, c.target);
    EXPECT_GT(f->Epoch(), forwardEpoch);
    EXPECT_EQ(f->FollowTick(), c.expected) << "skip " << c.skip << " target " << c.target;
    rig.Step(*f, 0.5);
    EXPECT_EQ(f->FollowTick(), c.afterHalfSecond) << "skip " << c.skip << " target " << c.target;
    EXPECT_TRUE(rig.sink.Of("prog").empty());
    EXPECT_TRUE(rig.sink.Of("tempo").empty());
    // Hand-overs carry the epoch they were met in.
    rig.Step(*f, 0.5);
    const auto progress = rig.sink.Of("progress");
    EXPECT_EQ(progress.front().epoch, forwardEpoch);
    EXPECT_EQ(progress.back().epoch, f->Epoch());
  }
}

TEST(Follower, ForwardSeekCountsFromTheDevicePositionItFinds) {
  TFollowerRig rig;
  rig.Bars(40);
  auto f = rig.Started();
  rig.Step(*f, 1.0);
  rig.device.Play(1.0);  // played, but the seek comes before the next poll
  f->GoToPos(10 * kBar);
  rig.Step(*f, 0.5);
  EXPECT_EQ(f->FollowTick(), 10 * kBar + 96);
}

TEST(Follower, AHeldFollowerPollsNothingAndStillSeesTheEnd) {
  TFollowerRig rig;
  rig.Bars(20);
  auto f = rig.Started();
  f->Pause();
  EXPECT_TRUE(rig.Step(*f, 0.5));
  EXPECT_EQ(f->FollowTick(), 0);
  f->Continue();
  rig.Step(*f, 0.5);
  EXPECT_EQ(f->FollowTick(), 192);  // the held time counts once the gate opens
  f->Pause();
  f->End();
  EXPECT_FALSE(f->PollOnce());
  f->Continue();  // after the end, nothing closes or opens the gate again
  f->GoToPos(0);
  EXPECT_EQ(f->FollowTick(), 192);
}

TEST(Follower, EndsWhenTheRunStops) {
  TFollowerRig rig;
  rig.Bars(20);
  auto f = rig.Started();
  EXPECT_TRUE(rig.Step(*f, 0.1));
  rig.stopPlaying = true;
  EXPECT_FALSE(rig.Step(*f, 0.1));
}

bool WaitUntil(const std::function<bool()>& condition) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

TEST(FollowerThread, SeeksPausesAndStopsWhilePolling) {
  TFollowerRig rig;
  rig.list.Tempo(2 * kBar, 500000);
  rig.Bars(100);
  TRealTimeThread f(rig.Sources(), rig.sink);
  // The sequencer appends tempo-factor changes while the follower reads them.
  std::thread sequencer([&rig] {
    for (int i = 0; i < 50 && !rig.stopPlaying; ++i) {
      {
        std::lock_guard lock(rig.factorsMutex);
        rig.factors.push_back({1, i * 10});
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  });
  f.Start();
  EXPECT_TRUE(f.Running());
  rig.device.Play(0.5);
  EXPECT_TRUE(WaitUntil([&] { return f.FollowTick() >= 96; }));

  rig.device.Seek(f, 50 * kBar);
  EXPECT_EQ(f.FollowTick(), 50 * kBar);  // the reset device stands still until it plays again
  rig.device.Play(0.5);
  EXPECT_TRUE(WaitUntil([&] { return f.FollowTick() >= 50 * kBar + 96; }));

  // Paused as the transport does it, then stopped: the held follower ends.
  rig.device.out.Pause();
  f.Pause();
  auto ended = std::async(std::launch::async, [&f] { f.End(); });
  EXPECT_EQ(ended.wait_for(std::chrono::seconds(20)), std::future_status::ready);
  EXPECT_FALSE(f.Running());
  rig.stopPlaying = true;
  sequencer.join();
}

TEST(FollowerThread, EndsByItselfAtTheSongEndOrWhenTheRunStops) {
  for (bool bySongEnd : {true, false}) {
    TFollowerRig rig;
    rig.Bars(1);
    TRealTimeThread f(rig.Sources(), rig.sink);
    f.Start();
    if (bySongEnd)
      rig.device.Play(3.0);
    else
      rig.stopPlaying = true;
    EXPECT_TRUE(WaitUntil([&] { return !f.Running(); })) << "by song end " << bySongEnd;
    f.End();
  }
}

TEST(LevelQueue, OldestFirstWithItsHighWaterMark) {
  TVolLevelQueue q;
  EXPECT_FALSE(q.Pop().has_value());
  for (int i = 1; i <= 3; ++i) {
    TVolLevel l;
    l.Vol_L = static_cast<float>(i);
    q.Push(l);
  }
  EXPECT_EQ(q.Pop()->Vol_L, 1.0f);
  EXPECT_EQ(q.Size(), 2u);
  EXPECT_EQ(q.HighWater(), 3u);
  q.ResetHighWater();
  EXPECT_EQ(q.HighWater(), 2u);
  q.Clear();
  EXPECT_EQ(q.Size(), 0u);
  EXPECT_EQ(q.HighWater(), 2u);
}

}  // namespace
}  // namespace sv
