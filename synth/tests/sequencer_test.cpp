#include "synth/engine.h"
#include "synth/sequencer.h"

#include <gtest/gtest.h>
#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <numbers>
#include <stdexcept>
#include <thread>

#include "common/debug_out.h"
#include "common/testsupport/test_support.h"
#include "song/smf_encoding.h"
#include "synth/effects/chorus.h"
#include "synth/mixer.h"
#include "synth/output/output_writer.h"
#include "synth/synth_tables.h"
#include "synth/tests/null_render_host.h"
#include "synth/tests/voice_fixture.h"
#include "synth/voice_builder.h"
#include "synth/workers.h"

namespace sv {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// One zone over a looping sample, of constant level unless given: every note sounds until it is
// released.
class LoopPreset : public IPresetZones {
 public:
  explicit LoopPreset(std::vector<int16_t> audio = std::vector<int16_t>(1000, 8000)) : audio_(std::move(audio)) {
    sample_.NumSamples = sample_.Frames = 1000;
    sample_.Startloop = 100;
    sample_.Endloop = 900;
    sample_.SampleRate = 44100;
    sample_.OriginalKey = 60;
    split_[54] = {true, 1};  // sampleModes: loop
  }
  int Bank() const override { return 0; }
  int Program() const override { return 0; }
  std::string Name() const override { return "Loop"; }
  int NumLayers() const override { return 2; }
  const TGenSlots& LayerGens(int) const override { return empty_; }
  TPCCModulatorArray LayerModulators(int) const override { return {}; }
  int NumSplits(int) const override { return 2; }
  const TGenSlots& SplitGens(int, int s) const override { return s == 0 ? empty_ : split_; }
  uint8_t SplitKeyLo(int, int) const override { return 0; }
  uint8_t SplitKeyHi(int, int) const override { return 127; }
  bool SplitSample(int, int, bool load, TVoiceSample& out) const override {
    out = sample_;
    out.Data = load ? audio_.data() : nullptr;
    return true;
  }
  TPCCModulatorArray NoteModulators(int, int) const override { return {}; }
  TPCCModulatorArray ControllerModulators(int, int) const override { return {}; }

 private:
  std::vector<int16_t> audio_;
  TVoiceSample sample_;
  TGenSlots empty_{}, split_{};
};

// A tone for the effects that leave a steady level alone: 441 Hz at key 60, eight periods of 100
// frames in the loop (100..900) of the 1000-frame sample.
std::vector<int16_t> SineLoop() {
  std::vector<int16_t> audio(1000);
  for (size_t i = 0; i < audio.size(); ++i)
    audio[i] = static_cast<int16_t>(std::lrint(8000 * std::sin(2 * std::numbers::pi * static_cast<double>(i) / 100)));
  return audio;
}

// Only channel 1 keeps a CC93 chorus that sounds: under MIDI chorus control each of the others
// would cost a chorus a block for nothing.
void SilenceMidiChorusesButChannel1() {
  for (int c = 1; c < kMidiChannels; ++c) MidiChorusEngines(c).setChorusMix(0, 0);
}

// The program around the sequencer: a GUI thread that the test pumps, a fake device whose clock
// the test advances, and a record of what the sequencer asked for.
class FakeHost : public test::TNullRenderHost {
 public:
  void RunOnGuiThread(std::function<void()> f, bool wait) override { gui.Post(std::move(f), wait); }
  void ShowWaitForm(int kind) override { waitForm = kind; }
  void UpdateWaitForm(int percent) override { percents.push_back(percent); }
  void ShowStatus(const std::string& text) override { status = text; }
  void RenderEnded(bool) override { ended = true; }
  void StartFollower() override { followerStarted = true; }
  IPresetLookup* Presets() override { return presetLookup; }
  IPresetLookup* presetLookup = nullptr;  // none unless a test gives one
  // What a note meets as it starts on channel 0: the channel's state and the fade.
  struct TNoteSeen {
    float songTime;
    RPresetData* preset;
    float pitchWheel, volume, expression;
    bool sustain;
    float fadeGain;
    int fadeOutLeft;
    float midiChorusMix;  // the first mix of the channel's CC93 chorus
  };
  const IPresetZones* ZonesOf(RPresetData* p) override {
    // Called on the render thread as a note starts: how that thread is scheduled.
    renderPolicy = sched_getscheduler(0);
    renderNice = getpriority(PRIO_PROCESS, static_cast<id_t>(gettid()));
    notesSeen.push_back({songTime ? songTime->load() : 0.0f, p, ChnlPitchWheel[0], ChnlVolumeRamp[0].Value,
                         ChnlExpressionRamp[0].Value, ChnlSustain[0], Fades.FadeGain, Fades.FadeOutSamples,
                         MidiChorusEngines(0).Chorus1Mix});
    return &preset;
  }
  std::unique_ptr<IWaveOut> OpenDevice(int device, uint32_t rate, WaveResult& result) override {
    auto d = std::make_unique<FakeWaveOut>();
    if (failOpen) d->FailNextOpen(kWaveBadDeviceId);
    result = d->Open(device, rate);
    if (result != kWaveOk) return nullptr;
    device_ = d.get();
    played.clear();
    return d;
  }

  // Pumps the GUI queue and plays `frames` on the device per step until the run has ended.
  bool RunUntilEnded(uint64_t framesPerStep = kBlockFrames, int timeoutMs = 60000,
                     const std::function<void()>& eachStep = {}) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!ended && Clock::now() < deadline) {
      gui.PumpFor(1);
      if (ended) break;
      if (device_ != nullptr) {
        device_->AdvanceFrames(framesPerStep);
        const std::vector<uint8_t> more = device_->PlayedAudioFrom(played.size());
        played.insert(played.end(), more.begin(), more.end());
      }
      if (eachStep) eachStep();
    }
    device_ = ended ? nullptr : device_;
    return ended;
  }
  FakeWaveOut* device() { return device_; }

  TCallQueue gui;
  LoopPreset preset;
  bool failOpen = false, ended = false, followerStarted = false;
  int waitForm = -1;
  int renderPolicy = -1, renderNice = 100;
  std::vector<int> percents;  // the wait popup's progress, in the order shown
  std::string status;
  const std::atomic<float>* songTime = nullptr;  // the engine's song time, when notes are watched
  std::vector<uint8_t> played;  // what the last device opened played, gathered step by step in a run
  std::vector<TNoteSeen> notesSeen;             // written by the render thread, read after the run

 private:
  FakeWaveOut* device_ = nullptr;
};

// A small song at PPQN 96 and 500000 us per quarter: 229.6875 samples per tick, 22050 per beat.
struct TestSong {
  TMidiIO song;
  std::vector<std::unique_ptr<TrackDataRec>> events;

  TrackDataRec& Add(int32_t when, uint8_t ctrl, int8_t chnl = 0, uint8_t note = 60, uint8_t vel = 100) {
    auto e = std::make_unique<TrackDataRec>();
    e->When = when;
    e->Ctrl = ctrl;
    e->Chnl = chnl;
    e->Note = note;
    e->Vel = vel;
    e->Trck = 1;
    song.MEvents.Add(e.get());
    events.push_back(std::move(e));
    return *events.back();
  }
  TestSong() {
    song.PPQN = 96;
    song.MidiTempo = 500000;
  }
  // Song length and last note from the events (what the analysis would find).
  void Finish(float lengthSec) {
    song.SongLengthSec = lengthSec;
    for (auto& e : events)
      if (e->Ctrl == kNoteOn) song.lastNoteWhen = e->When;
  }
};

// The 3-event song: a note from tick 0 to 96, the song end at 192 (1 s, 44100 samples).
void ThreeEvents(TestSong& s, int32_t noteAt = 0) {
  s.Add(noteAt, kNoteOn);
  s.Add(96, kNoteOff);
  s.Add(192, kSongEnd, kNoChannel);
  s.Finish(1.0f);
}

class SequencerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::ResetEngine();
    SampleRate = 44100;
    NumWorkers = 2;
    options_.OutFileName = (dir_.Path() / "out.wav").string();
    options_.OutFileChosen = true;
  }
  void TearDown() override { NumWorkers = 1; }

  // Renders the song to a WAV file and answers its frame count (-1 when no file came out).
  int64_t RenderToFile(TestSong& s) {
    host_.ended = false;
    auto r = TRender::Create(engine_, s.song, host_, options_, true);
    EXPECT_TRUE(host_.RunUntilEnded());
    r.reset();
    std::error_code ec;
    const auto size = fs::file_size(options_.OutFileName, ec);
    if (ec) return -1;
    return static_cast<int64_t>(size - 44) / 4;
  }
  std::vector<int16_t> WavSamples() {
    const std::string bytes = test::ReadWholeFile(options_.OutFileName);
    if (bytes.size() < 44) return {};
    std::vector<int16_t> v((bytes.size() - 44) / 2);
    std::memcpy(v.data(), bytes.data() + 44, v.size() * 2);
    return v;
  }

  TEngine engine_;
  test::TempDir dir_;
  FakeHost host_;
  TRenderOptions options_;
};

TEST(SequencerTiming, SamplesBetweenEventsCarryTheFraction) {
  struct Case {
    int32_t ticks;
    float factor;
    int first;
  };
  const float spt = 500000 * static_cast<float>(1e-6 / 96 * 44100);  // 229.6875
  for (const Case c : {Case{96, 1, 22050}, Case{96, 2, 11025}, Case{96, 0.5f, 44100}, Case{1, 1, 230}, Case{0, 1, 0}}) {
    double acc = 0;
    EXPECT_EQ(SamplesToNextEvent(c.ticks, spt, c.factor, acc), c.first) << c.ticks << " " << c.factor;
  }
  // 96 one-tick steps add up to one beat exactly: the fractions carry instead of adding up errors.
  for (float factor : {1.0f, 2.0f, 0.5f}) {
    double acc = 0;
    int sum = 0;
    for (int i = 0; i < 96; ++i) sum += SamplesToNextEvent(1, spt, factor, acc);
    EXPECT_EQ(sum, RoundHalfEven(22050 / factor)) << factor;
  }
}

TEST(SequencerTiming, VoiceEndLevelGrowsWithPolyphony) {
  EXPECT_FLOAT_EQ(VoiceEndLevelFor(10), 0.0005f);
  EXPECT_FLOAT_EQ(VoiceEndLevelFor(100), 0.03f);
  EXPECT_FLOAT_EQ(VoiceEndLevelFor(5000), 0.3f);
}

TEST_F(SequencerTest, FileRenderWritesWholeBlocksOfTheSong) {
  TestSong s;
  ThreeEvents(s);
  // 44100 samples: 21 full blocks; the last partial block is never output.
  EXPECT_EQ(RenderToFile(s), 21 * kBlockFrames);
  EXPECT_EQ(host_.waitForm, 1);
  EXPECT_FALSE(host_.followerStarted);
  const auto pcm = WavSamples();
  ASSERT_EQ(pcm.size(), 2u * 21 * kBlockFrames);
  EXPECT_GT(std::abs(pcm[2 * 1000]), 100);    // the note sounds
  EXPECT_EQ(pcm[2 * (21 * kBlockFrames - 10)], 0);  // released and silent before the end
  EXPECT_FALSE(engine_.Playing);
  EXPECT_TRUE(engine_.PlaybackFinished);
  EXPECT_EQ(engine_.RenderThread.load(), nullptr);
}

TEST_F(SequencerTest, FileRenderRunsAtTheTopOfTheNormalRangeAndPlaybackInRealTime) {
  // What this process may ask for, tried on a thread of its own.
  bool mayRealTime = false, mayRaiseNice = false;
  std::thread([&] {
    mayRaiseNice = setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), -20) == 0;
    sched_param param{};
    param.sched_priority = sched_get_priority_max(SCHED_FIFO);
    mayRealTime = pthread_setschedparam(pthread_self(), SCHED_FIFO, &param) == 0;
  }).join();

  TestSong file;
  ThreeEvents(file);
  ASSERT_GT(RenderToFile(file), 0);
  EXPECT_EQ(host_.renderPolicy, SCHED_OTHER);  // never throttled as a real-time thread
  if (mayRaiseNice) {
    EXPECT_EQ(host_.renderNice, -20);
  }

  TestSong device;
  ThreeEvents(device);
  host_.ended = false;
  auto r = TRender::Create(engine_, device.song, host_, options_, false);
  EXPECT_TRUE(host_.RunUntilEnded());
  r.reset();
  EXPECT_EQ(host_.renderPolicy, mayRealTime ? SCHED_FIFO : SCHED_OTHER);
}

TEST_F(SequencerTest, FileRenderProgressIsShownOncePerPercent) {
  // 300 beats a tick apart: three beats to a percent of the event list.
  TestSong s;
  s.Add(0, kNoteOn);
  for (int t = 0; t < 300; ++t) s.Add(t, kBeat, kNoChannel);
  s.Add(300, kNoteOff);
  s.Add(310, kSongEnd, kNoChannel);
  s.Finish(310 / 192.0f);
  ASSERT_GT(RenderToFile(s), 0);
  ASSERT_GE(host_.percents.size(), 90u);
  EXPECT_LE(host_.percents.size(), 101u);
  EXPECT_TRUE(std::is_sorted(host_.percents.begin(), host_.percents.end(), std::less_equal<int>()));
  EXPECT_GE(host_.percents.back(), 98);
}

// Songs read from a file and rendered: 120 beats a minute at PPQN 96, 192 ticks a second. They
// end where their sound ends, also when the sustain pedal holds notes past the last note off.
class FileSongTest : public SequencerTest {
 protected:
  // Reads one track of events on channel 0 and renders it; answers the left channel.
  std::vector<float> RenderTrack(smf::TrackEncoder& track) {
    track.EndOfTrack();
    const std::string path = (dir_.Path() / "song.mid").string();
    test::WriteWholeFile(path, smf::HeaderChunk(1, 1, 96) + track.Chunk());
    TestSong s;
    EXPECT_TRUE(s.song.ReadFile(path));
    EXPECT_GT(RenderToFile(s), 0);
    const auto pcm = WavSamples();
    std::vector<float> left(pcm.size() / 2);
    for (size_t i = 0; i < left.size(); ++i) left[i] = pcm[2 * i];
    return left;
  }
  // The mean level between two times in seconds; 0 past the end of the render.
  static double Level(const std::vector<float>& x, double from, double to) {
    const auto a = static_cast<size_t>(from * 44100), b = static_cast<size_t>(to * 44100);
    if (b > x.size()) return 0;
    double sum = 0;
    for (size_t i = a; i < b; ++i) sum += std::abs(x[i]);
    return sum / static_cast<double>(b - a);
  }
};

TEST_F(FileSongTest, APedalChordRingsUntilThePedalLetsItGo) {
  smf::TrackEncoder t;
  t.Control(0, 0, 64, 127).NoteOn(0, 0, 60, 100).NoteOn(0, 0, 64, 100).NoteOn(0, 0, 67, 100);
  t.NoteOff(96, 0, 60).NoteOff(0, 0, 64).NoteOff(0, 0, 67);  // the keys go up at 0.5 s
  t.Control(864, 0, 64, 0);                                   // the pedal at 5 s
  const auto left = RenderTrack(t);
  const double held = Level(left, 0.6, 1.0);
  ASSERT_GT(held, 1000);
  EXPECT_NEAR(Level(left, 4.5, 4.95), held, 0.02 * held);
  EXPECT_LT(Level(left, 5.1, 5.5), 0.001 * held);
  // Two seconds after the pedal, in whole blocks.
  EXPECT_GE(left.size(), static_cast<size_t>(6.9 * 44100));
  EXPECT_LE(left.size(), static_cast<size_t>(7.0 * 44100));
}

TEST_F(FileSongTest, ResetAllControllersLetsGoOfTheNotesThePedalHeld) {
  smf::TrackEncoder t;
  t.Control(0, 0, 64, 127).NoteOn(0, 0, 60, 100).NoteOn(0, 0, 64, 100).NoteOff(96, 0, 60);  // 60 up at 0.5 s
  t.Control(96, 0, 121, 0).NoteOff(96, 0, 64);  // the reset at 1 s, key 64 still down until 1.5 s
  t.NoteOn(96, 0, 67, 100).NoteOff(96, 0, 67);  // from 2 s on the pedal is up: the key alone rules
  const auto left = RenderTrack(t);
  const double both = Level(left, 0.6, 0.95), one = Level(left, 1.1, 1.45);
  ASSERT_GT(both, 1000);
  EXPECT_NEAR(one, both / 2, 0.05 * both);  // 60 let go at the reset, 64 held by its key
  EXPECT_LT(Level(left, 1.6, 1.95), 0.001 * both);
  EXPECT_GT(Level(left, 2.1, 2.45), 0.4 * both);
  EXPECT_LT(Level(left, 2.6, 3.0), 0.001 * both);
}

TEST_F(FileSongTest, AnOrganHeldByThePedalFadesWithItsVolumeToSilence) {
  smf::TrackEncoder t;
  t.Control(0, 0, 64, 127).NoteOn(0, 0, 60, 100).NoteOff(96, 0, 60);
  // Volume 100 at 3 s, then 10 less every quarter of a second: 0 at 5.5 s. The pedal stays down.
  t.Control(480, 0, 7, 100);
  for (int k = 1; k <= 10; ++k) t.Control(48, 0, 7, 100 - 10 * k);
  const auto left = RenderTrack(t);
  const double full = Level(left, 3.05, 3.2);
  ASSERT_GT(full, 300);
  for (int k = 1; k < 10; ++k) {
    const double at = 3 + 0.25 * k;
    const double gain = (100 - 10 * k) * (100 - 10 * k) / 10000.0;
    EXPECT_NEAR(Level(left, at + 0.05, at + 0.2), gain * full, 0.03 * full) << "volume " << 100 - 10 * k;
  }
  EXPECT_LT(Level(left, 5.55, 6.0), 0.001 * full);
  EXPECT_GE(left.size(), static_cast<size_t>(7.4 * 44100));
}

TEST_F(FileSongTest, AKeyStruckTwiceReleasedAndStruckAgainSoundsTwice) {
  smf::TrackEncoder t;
  t.NoteOn(0, 0, 60, 100).NoteOn(48, 0, 60, 100).NoteOff(48, 0, 60);  // up at 0.5 s
  t.NoteOn(96, 0, 60, 100).NoteOff(96, 0, 60);                        // 1 s to 1.5 s
  const auto left = RenderTrack(t);
  const double first = Level(left, 0.3, 0.45);
  ASSERT_GT(first, 300);
  EXPECT_LT(Level(left, 0.6, 0.95), 0.001 * first);
  EXPECT_GT(Level(left, 1.1, 1.45), 0.4 * first);
  EXPECT_LT(Level(left, 1.6, 1.9), 0.001 * first);
}

TEST_F(FileSongTest, TheTempoMapKeepsTimeWithThePlayedSong) {
  // A tempo change every eighth note for 8 beats, in a track of its own: the beats the render
  // reaches and the song's end lie where the tempo map (and so the song's length) puts them.
  smf::TrackEncoder notes, tempi;
  notes.Tempo(0, 500000);
  for (int beat = 0; beat < 16; ++beat) notes.NoteOn(0, 0, 60, 100).NoteOff(96, 0, 60);
  for (int k = 1; k <= 16; ++k) tempi.Tempo(k == 1 ? 8 * 96 : 48, 500000 + 62500 * k);
  notes.EndOfTrack();
  tempi.EndOfTrack();
  const std::string path = (dir_.Path() / "song.mid").string();
  test::WriteWholeFile(path, smf::HeaderChunk(1, 2, 96) + notes.Chunk() + tempi.Chunk());
  TestSong s;
  ASSERT_TRUE(s.song.ReadFile(path));
  ASSERT_GT(RenderToFile(s), 0);
  int beats = 0;
  for (const PTrackDataRec e : s.song.MEvents.L) {
    if (e->Ctrl == kSongEnd) {
      EXPECT_NEAR(e->AbsTime, s.song.SecondsAt(e->When), 1e-3);
    }
    if (e->Ctrl != kBeat) continue;
    const auto& map = s.song.LocalTimeEvents;
    const auto entry = std::find_if(map.begin(), map.end(), [&](const TimeEventRec& m) { return m.Start == e->When; });
    ASSERT_NE(entry, map.end()) << e->When;
    EXPECT_NEAR(e->AbsTime, entry->AbsTime, 1e-3) << "beat at tick " << e->When;
    ++beats;
  }
  EXPECT_GE(beats, 16);
  EXPECT_NEAR(s.song.SongLengthSec, 13.75, 1e-4);
}

// The mean difference of two renders between two times in seconds.
double MeanDifference(const std::vector<float>& a, const std::vector<float>& b, double from, double to) {
  const auto i = static_cast<size_t>(from * 44100), j = static_cast<size_t>(to * 44100);
  if (j > a.size() || j > b.size()) return 0;
  double sum = 0;
  for (size_t k = i; k < j; ++k) sum += std::abs(a[k] - b[k]);
  return sum / static_cast<double>(j - i);
}

// Under MIDI chorus control a channel's CC93 sets its chorus: 0 none, 127 the full mix; without
// it the controller changes nothing.
TEST_F(FileSongTest, Cc93SetsTheChannelsChorusUnderMidiControlOnly) {
  host_.preset = LoopPreset(SineLoop());
  SilenceMidiChorusesButChannel1();
  const auto render = [&](bool midiChorus, int cc93) {
    engine_.UseMIDIChorus = midiChorus;
    smf::TrackEncoder t;
    t.Control(0, 0, 93, cc93).NoteOn(0, 0, 60, 100).NoteOff(192, 0, 60);
    return RenderTrack(t);
  };
  const auto dry = render(false, 127);
  const double level = Level(dry, 0.3, 0.9);
  ASSERT_GT(level, 300);
  EXPECT_EQ(render(false, 0), dry);
  EXPECT_EQ(render(true, 0), dry) << "CC93 0 leaves no wet part";
  const auto chorus = render(true, 127);
  ASSERT_EQ(chorus.size(), dry.size());
  EXPECT_GT(MeanDifference(chorus, dry, 0.3, 0.9), 0.3 * level);
}

TEST_F(FileSongTest, PiecesQueuedUntilANoteIsReachedSoundAsPiecesRenderedAtOnce) {
  // A key pressure makes every later piece render at once. With one worker the sums keep their
  // order, so the song sounds the same to the last bit with one at its start.
  NumWorkers = 1;
  const auto render = [&](bool pressureFirst) {
    smf::TrackEncoder t;
    if (pressureFirst) t.Channel(0, 0xA1, 60, 127);  // full pressure on a silent channel: no ramp
    t.Control(0, 0, 64, 127).NoteOn(0, 0, 60, 100).NoteOn(5, 0, 64, 90).NoteOff(7, 0, 60);
    t.Control(11, 0, 7, 90).NoteOn(3, 0, 67, 100).NoteOff(13, 0, 64).Control(17, 0, 64, 0);
    t.NoteOn(2, 0, 72, 80).NoteOff(29, 0, 67).Control(5, 0, 7, 120).NoteOn(9, 0, 60, 70);
    t.NoteOff(3, 0, 72).Control(1, 0, 11, 60).NoteOff(41, 0, 60);
    return RenderTrack(t);
  };
  const auto queued = render(false);
  ASSERT_GT(Level(queued, 0.05, 0.3), 300);
  EXPECT_EQ(queued, render(true));
}

TEST_F(SequencerTest, TempoFactorAndSkipSilenceShortenTheRender) {
  {
    TestSong s;
    ThreeEvents(s);
    engine_.TempoFactor = 2;  // 22050 samples: 10 blocks
    EXPECT_EQ(RenderToFile(s), 10 * kBlockFrames);
    engine_.TempoFactor = 1;
  }
  {
    // The note starts at tick 96 and the song end comes 96 ticks after it. The event list always
    // begins at tick 0 (the first beat).
    TestSong s;
    s.Add(0, kBeat, kNoChannel);
    s.Add(96, kNoteOn);
    s.Add(192, kNoteOff);
    s.Add(288, kSongEnd, kNoChannel);
    s.Finish(1.5f);
    options_.SkipSilenceStart = true;
    EXPECT_EQ(RenderToFile(s), 21 * kBlockFrames);  // 44100 of 66150 samples
    options_.SkipSilenceStart = false;
    EXPECT_EQ(RenderToFile(s), 32 * kBlockFrames);
  }
}

TEST_F(SequencerTest, TempoFactorChangeIsRecordedAtTheNextEvent) {
  TestSong s;
  for (int i = 0; i < 40; ++i) s.Add(i * 96, kController, 0, 7, 100);
  s.Add(40 * 96, kSongEnd, kNoChannel);
  s.Finish(20);
  auto r = TRender::Create(engine_, s.song, host_, options_, false);
  std::vector<TBPMFactor> seen;
  bool changed = false;
  EXPECT_TRUE(host_.RunUntilEnded(kBlockFrames, 60000, [&] {
    if (!changed && r->FramesOutput() > 10 * kBlockFrames) {
      engine_.TempoFactor = 2;
      changed = true;
    }
    if (seen.empty()) seen = r->BPMFactors();
  }));
  r.reset();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_FLOAT_EQ(seen[0].F, 2.0f);
  EXPECT_EQ(seen[0].When % 96, 0);  // the tick of an event
}

TEST_F(SequencerTest, DeviceRunIsPacedByTheRingAndFades) {
  TestSong s;
  ThreeEvents(s);
  options_.FadeInSecs = 0.5f;
  auto r = TRender::Create(engine_, s.song, host_, options_, false);
  ASSERT_NE(host_.device(), nullptr);
  // Without the device playing, the sequencer fills the ring and waits.
  ASSERT_TRUE(test::WaitUntil([&] { return r->FramesOutput() >= kRingBuffers * kBlockFrames; }));
  EXPECT_TRUE(test::HoldsFor([&] { return r->FramesOutput() == kRingBuffers * kBlockFrames; },
                             std::chrono::milliseconds(100)))
      << r->FramesOutput() << " frames";
  EXPECT_TRUE(host_.RunUntilEnded());
  r.reset();
  const std::vector<uint8_t>& played = host_.played;
  EXPECT_TRUE(host_.followerStarted);
  ASSERT_GE(played.size(), 4u * 15000);
  auto left = [&](size_t frame) {
    int16_t v;
    std::memcpy(&v, played.data() + frame * 4, 2);
    return v;
  };
  // The fade-in: the level rises over 22050 frames.
  EXPECT_LT(std::abs(left(2000)), std::abs(left(11000)));
  EXPECT_LT(std::abs(left(11000)), std::abs(left(21000)));
}

// Switching MIDI chorus control on while a song plays gives every channel with a CC93 level its
// chorus at once: a CC93 of 127, the full mix (1, 0.6).
TEST_F(SequencerTest, MidiChorusSwitchedOnMidSongTakesTheChannelsCc93Level) {
  host_.preset = LoopPreset(SineLoop());
  SilenceMidiChorusesButChannel1();
  // Played on the device: the left channel. The channel's chorus starts with `mix`; the switch is
  // on from the start, or turned on after `switchAt` seconds.
  const auto play = [&](float mix, bool onAtStart, double switchAt) {
    TestSong s;
    s.Add(0, kController, 0, 93, 127);
    s.Add(0, kNoteOn);
    s.Add(480, kNoteOff);
    s.Add(576, kSongEnd, kNoChannel);
    s.Finish(3);
    MidiChorusEngines(0).setChorusMix(mix, 0.6f * mix);
    engine_.UseMIDIChorus = onAtStart;
    host_.ended = false;
    auto r = TRender::Create(engine_, s.song, host_, options_, false);
    EXPECT_TRUE(host_.RunUntilEnded(kBlockFrames, 60000, [&] {
      if (switchAt > 0 && !engine_.UseMIDIChorus && r->FramesOutput() >= switchAt * 44100)
        engine_.SetMidiChorusControl(true);
    }));
    r.reset();
    const std::vector<uint8_t>& played = host_.played;
    std::vector<float> left(played.size() / 4);
    for (size_t i = 0; i < left.size(); ++i) {
      int16_t v;
      std::memcpy(&v, played.data() + 4 * i, 2);
      left[i] = v;
    }
    return left;
  };
  // The full mix from the start, and the program's first mix (0.5, 0.3) with the switch turned on.
  const auto dry = play(1, false, 0), full = play(1, true, 0), switched = play(0.5f, false, 0.5);
  ASSERT_GE(dry.size(), static_cast<size_t>(2.5 * 44100));
  EXPECT_EQ(MeanDifference(switched, dry, 0, 0.5), 0) << "dry until the switch";
  const double wet = MeanDifference(full, dry, 1, 2.4);
  ASSERT_GT(wet, 300);
  EXPECT_NEAR(MeanDifference(switched, dry, 1, 2.4), wet, 0.25 * wet);
}

TEST_F(SequencerTest, DeviceThatCannotOpenEndsTheRunAtOnce) {
  TestSong s;
  ThreeEvents(s);
  host_.failOpen = true;
  auto r = TRender::Create(engine_, s.song, host_, options_, false);
  EXPECT_TRUE(host_.RunUntilEnded(kBlockFrames, 10000));
  r.reset();
  EXPECT_EQ(r, nullptr);
  EXPECT_FALSE(engine_.Playing);
  EXPECT_FALSE(host_.followerStarted);
}

// A long song of notes every beat, for pausing and seeking while it plays.
void LongSong(TestSong& s, int beats) {
  for (int i = 0; i < beats; ++i) {
    s.Add(i * 96, kNoteOn, 0, static_cast<uint8_t>(48 + i % 24));
    s.Add(i * 96 + 48, kNoteOff, 0, static_cast<uint8_t>(48 + i % 24));
  }
  s.Add(beats * 96, kSongEnd, kNoChannel);
  s.Finish(beats * 0.5f);
}

// A song of one program change on channel 0, its own program 5, with that entry.
void OneProgramChange(TestSong& s, const TArrProg& entry) {
  s.Add(0, kProgram, 0, 5).NLength = 0;
  s.song.ChnlProgs[0] = {entry};
  ThreeEvents(s, 1);
}

// A preset chosen in the window for a program change while the sequencer was looking that change
// up stays the entry's preset and becomes the channel's: the lookup's result goes only where
// there is none.
TEST_F(SequencerTest, APresetChosenDuringTheLookupOfItsProgramChangeStays) {
  struct TChoosingLookup : IPresetLookup {
    TArrProg* entry = nullptr;
    RPresetData chosen, found;
    RPresetDataPtr LookupChannelPreset(int, int, int, bool) override {
      *entry = TArrProg{entry->Bank, entry->Prst, entry->When, &chosen};  // the window, meanwhile
      return &found;
    }
    std::string PresetName(RPresetDataPtr) const override { return {}; }
  } lookup;
  TestSong s;
  OneProgramChange(s, TArrProg{0, 5, 0, nullptr});
  lookup.entry = &s.song.ChnlProgs[0][0];
  host_.presetLookup = &lookup;
  RenderToFile(s);
  EXPECT_EQ(RPresetDataPtr(s.song.ChnlProgs[0][0].P), &lookup.chosen);
  EXPECT_EQ(engine_.SoundFonts.ChnlPresets[0].load(), &lookup.chosen);
}

// A program change plays its entry's bank and program: the one chosen for it (an arrangement
// reads the song's own program into the event and the chosen one into the entry).
TEST_F(SequencerTest, AProgramChangeLooksUpItsEntrysProgram) {
  struct TRecordingLookup : IPresetLookup {
    std::vector<std::pair<int, int>> asked;
    RPresetData found;
    RPresetDataPtr LookupChannelPreset(int, int bank, int program, bool) override {
      asked.emplace_back(bank, program);
      return &found;
    }
    std::string PresetName(RPresetDataPtr) const override { return {}; }
  } lookup;
  TestSong s;
  OneProgramChange(s, TArrProg{8, 7, 0, nullptr});
  host_.presetLookup = &lookup;
  RenderToFile(s);
  EXPECT_EQ(lookup.asked, (std::vector<std::pair<int, int>>{{8, 7}}));
  EXPECT_EQ(engine_.SoundFonts.ChnlPresets[0].load(), &lookup.found);
}

TEST_F(SequencerTest, PauseHoldsTheRunAndResumeContinues) {
  TestSong s;
  LongSong(s, 20);  // 10 s
  auto r = TRender::Create(engine_, s.song, host_, options_, false);
  for (int i = 0; i < 20; ++i) {
    host_.gui.PumpFor(1);
    host_.device()->AdvanceFrames(kBlockFrames);
  }
  r->Pause();
  const int64_t held = r->FramesOutput();
  for (int i = 0; i < 30; ++i) {
    host_.gui.PumpFor(1);
    host_.device()->AdvanceFrames(kBlockFrames);
  }
  // A paused run renders at most what was pending before the next event.
  EXPECT_TRUE(test::HoldsFor([&] { return r->FramesOutput() <= held + 11 * kBlockFrames; },
                             std::chrono::milliseconds(100)))
      << r->FramesOutput() << " frames, " << held << " when paused";
  EXPECT_LT(r->FramesOutput(), 10 * 44100);
  r->Resume();
  EXPECT_TRUE(host_.RunUntilEnded());
  EXPECT_GE(r->FramesOutput(), 10 * 44100 - kBlockFrames);
  r.reset();
}

TEST_F(SequencerTest, SeeksBackForwardAndPastTheEnd) {
  struct Case {
    const char* name;
    int target;
    int64_t minFrames, maxFrames;
  };
  // Each seek happens once 2 s of a 10 s song have been output.
  const Case cases[] = {
      {"back to the start", 0, 11 * 44100, 13 * 44100},
      {"forward to 8 s", 16 * 96, 3 * 44100, 5 * 44100},
      {"past the end", 100 * 96, 0, 3 * 44100},
  };
  for (const Case& c : cases) {
    TestSong s;
    LongSong(s, 20);
    host_.ended = false;
    auto r = TRender::Create(engine_, s.song, host_, options_, false);
    bool sought = false;
    EXPECT_TRUE(host_.RunUntilEnded(kBlockFrames, 60000, [&] {
      if (!sought && r->FramesOutput() >= 2 * 44100) {
        r->GoToWhen(c.target);
        sought = true;
      }
    })) << c.name;
    EXPECT_GE(r->FramesOutput(), c.minFrames) << c.name;
    EXPECT_LE(r->FramesOutput(), c.maxFrames) << c.name;
    r.reset();
  }
}

// The notes a run started after a seek: those after the first one whose song time went back
// (a seek back) or jumped by more than a beat (forward).
std::vector<FakeHost::TNoteSeen> NotesAfterTheSeek(const std::vector<FakeHost::TNoteSeen>& seen) {
  for (size_t i = 1; i < seen.size(); ++i)
    if (seen[i].songTime < seen[i - 1].songTime || seen[i].songTime > seen[i - 1].songTime + 0.6f)
      return {seen.begin() + static_cast<ptrdiff_t>(i), seen.end()};
  return {};
}

TEST_F(SequencerTest, ASeekLeavesTheChannelsAsPlayingFromTheStartWould) {
  // A note every beat for 10 s; at 2 s the bend goes a whole tone up, volume and expression down,
  // the pedal down, the program from a to b (the channel's only program change) and, under MIDI
  // chorus control, the CC93 chorus from the mix the run started with to full.
  RPresetData a, b;
  struct Case {
    const char* name;
    double seekAt;  // seconds output
    int target;
    bool changed;  // the notes after the seek meet the changes of 2 s
  } const cases[] = {
      {"back to the start", 3.0, 0, false},
      {"forward past the changes", 1.0, 6 * 96, true},
  };
  for (const Case& c : cases) {
    TestSong s;
    LongSong(s, 20);
    s.Add(384, kPitchBend).Tempo = 8191;
    s.Add(384, kController, 0, 7, 40);
    s.Add(384, kController, 0, 11, 50);
    s.Add(384, kController, 0, 64, 127);
    s.Add(384, kController, 0, 93, 127);
    s.Add(384, kProgram).NLength = 0;
    std::stable_sort(s.song.MEvents.L.begin(), s.song.MEvents.L.end(),
                     [](const TrackDataRec* x, const TrackDataRec* y) { return x->When < y->When; });
    s.song.ChnlProgs[0] = {TArrProg{0, 1, 384, &b}};
    engine_.SoundFonts.ChnlPresets[0] = &a;
    engine_.UseMIDIChorus = true;
    MidiChorusEngines(0).setChorusMix(0.25f, 0.15f);
    SilenceMidiChorusesButChannel1();
    host_.ended = false;
    host_.notesSeen.clear();
    host_.songTime = &engine_.SongTime;
    auto r = TRender::Create(engine_, s.song, host_, options_, false);
    bool sought = false;
    EXPECT_TRUE(host_.RunUntilEnded(kBlockFrames, 60000, [&] {
      if (!sought && r->FramesOutput() >= static_cast<int64_t>(c.seekAt * 44100)) {
        r->GoToWhen(c.target);
        sought = true;
      }
    })) << c.name;
    r.reset();
    const auto after = NotesAfterTheSeek(host_.notesSeen);
    ASSERT_GE(after.size(), 2u) << c.name;
    const auto& first = after.front();
    EXPECT_EQ(first.preset, c.changed ? &b : &a) << c.name;
    EXPECT_NEAR(first.pitchWheel, c.changed ? 1.0f : 0.5f, 1e-3) << c.name;
    EXPECT_NEAR(first.volume, c.changed ? 40 * 40 / 16129.0f : 1.0f, 1e-3) << c.name;
    EXPECT_NEAR(first.expression, c.changed ? 50 * 50 / 16129.0f : 1.0f, 1e-3) << c.name;
    EXPECT_EQ(first.sustain, c.changed) << c.name;
    EXPECT_FLOAT_EQ(first.midiChorusMix, c.changed ? 1.0f : 0.25f) << c.name;
  }
}

TEST_F(SequencerTest, ASeekBackDuringTheFadeOutPlaysTheSongAtFullLevelAndFadesItAgain) {
  TestSong s;
  LongSong(s, 10);  // 5 s; the last note starts at 4.5 s
  options_.FadeOutSecs = 2;
  host_.songTime = &engine_.SongTime;
  auto r = TRender::Create(engine_, s.song, host_, options_, false);
  bool sought = false;
  EXPECT_TRUE(host_.RunUntilEnded(kBlockFrames, 60000, [&] {
    if (!sought && r->FramesOutput() >= static_cast<int64_t>(4.2 * 44100)) {  // 1.2 s into the fade
      r->GoToWhen(0);
      sought = true;
    }
  }));
  r.reset();
  const auto seen = host_.notesSeen;
  ASSERT_TRUE(std::any_of(seen.begin(), seen.end(), [](const auto& n) { return n.fadeGain < 0.7f; }));
  const auto after = NotesAfterTheSeek(seen);
  ASSERT_GE(after.size(), 8u);
  EXPECT_EQ(after.front().songTime, 0);
  EXPECT_EQ(after.front().fadeGain, 1.0f);
  EXPECT_EQ(after.front().fadeOutLeft, 2 * 44100);
  // The fade starts again at 3 s of the replay.
  for (const auto& n : after) {
    if (n.songTime < 3) {
      EXPECT_EQ(n.fadeGain, 1.0f) << n.songTime;
    } else if (n.songTime > 3.9f) {
      EXPECT_LT(n.fadeGain, 0.7f) << n.songTime;
    }
  }
}

// The notes of a played device stream, found from its end: runs of sound between silences.
struct TSoundRun {
  size_t first, last;  // frames of the first and the last sample that is not 0
};
std::vector<TSoundRun> SoundRuns(const std::vector<int16_t>& left) {
  constexpr size_t kSilence = 200;  // frames of 0 between two notes (the song leaves about 900)
  std::vector<TSoundRun> runs;
  size_t zeros = kSilence;
  for (size_t i = 0; i < left.size(); ++i) {
    if (left[i] == 0) {
      ++zeros;
      continue;
    }
    if (zeros >= kSilence) runs.push_back({i, i});
    runs.back().last = i;
    zeros = 0;
  }
  return runs;
}

TEST_F(SequencerTest, AFadeOutFollowsThePositionASeekLandsOnAndEndsWithTheSong) {
  // A note every half second held for 80 of its 96 ticks, at one level (a looped constant
  // sample): 5 s, and the song's end 2 s later as the event list places it. With a fade-out of
  // 2 s the gain at song time t is (5 - t) / 2 from 3 s on.
  struct Case {
    const char* name;
    double seekAt;   // seconds output (0: no seek)
    int targetBeat;  // where the seek goes (0 with no seek: every note is heard)
  } const cases[] = {
      {"no seek: the whole fade", 0, 0},
      {"back into the fade", 4.2, 7},
      {"forward into the fade", 1.0, 7},
      {"forward within the fade", 3.3, 8},
  };
  constexpr double kRate = 44100, kNoteSecs = 80 / 192.0, kRelease = 441;
  const size_t noteFrames = static_cast<size_t>(kNoteSecs * kRate);
  const auto gainAt = [](double t) { return std::min(1.0, (5 - t) / 2); };
  options_.FadeOutSecs = 2;
  for (const Case& c : cases) {
    TestSong s;
    for (int i = 0; i < 10; ++i) {
      s.Add(i * 96, kNoteOn, 0, 60);
      s.Add(i * 96 + 80, kNoteOff, 0, 60);
    }
    s.Add(1344, kSongEnd, kNoChannel);
    s.Finish(5);
    host_.ended = false;
    auto r = TRender::Create(engine_, s.song, host_, options_, false);
    bool sought = c.seekAt == 0;
    EXPECT_TRUE(host_.RunUntilEnded(kBlockFrames, 60000, [&] {
      if (!sought && r->FramesOutput() >= static_cast<int64_t>(c.seekAt * kRate)) {
        r->GoToWhen(c.targetBeat * 96);
        sought = true;
      }
    })) << c.name;
    r.reset();
    const std::vector<uint8_t>& played = host_.played;
    std::vector<int16_t> left(played.size() / 4);
    for (size_t i = 0; i < left.size(); ++i) std::memcpy(&left[i], played.data() + i * 4, 2);
    const auto runs = SoundRuns(left);
    const size_t heard = static_cast<size_t>(10 - c.targetBeat);  // the notes from the target on
    ASSERT_GE(runs.size(), heard + (c.seekAt > 0 ? 1 : 0)) << c.name;
    // Levels against the first note's, which plays before the fade. A note is placed by its end,
    // where its release ends: a seek may leave the sound of the note it cut just before it.
    const double full = std::abs(left[runs[0].last - 641]);
    const auto frameOf = [&](const TSoundRun& run, double sinceOnset) {
      return run.last - static_cast<size_t>(kRelease) - noteFrames + static_cast<size_t>(sinceOnset * kRate);
    };
    // The whole fade starts with the block in which its first event lies: up to a block (0.023 of
    // the gain) early.
    const double tolerance = c.seekAt == 0 ? 0.03 : 0.01;
    for (size_t k = 0; k < heard; ++k) {
      const TSoundRun& run = runs[runs.size() - heard + k];
      const double onset = (c.targetBeat + static_cast<double>(k)) * 0.5;
      for (const double at : {600 / kRate, kNoteSecs - 200 / kRate})
        EXPECT_NEAR(std::abs(left[frameOf(run, at)]) / full, gainAt(onset + at), tolerance)
            << c.name << ", note at " << onset << " s, " << at << " s into it";
    }
    // The last tenth of a second of the last note: as quiet as the fade makes it there.
    double sum = 0, expected = 0;
    const size_t from = frameOf(runs.back(), kNoteSecs - 0.1), to = frameOf(runs.back(), kNoteSecs);
    for (size_t i = from; i < to; ++i) {
      sum += static_cast<double>(left[i]) * left[i];
      const double g = gainAt(4.5 + kNoteSecs - static_cast<double>(to - i) / kRate);
      expected += g * g;
    }
    EXPECT_NEAR(10 * std::log10(sum / (full * full * expected)), 0, c.seekAt == 0 ? 4.0 : 0.5) << c.name;
    EXPECT_LT(10 * std::log10(sum / (full * full * static_cast<double>(to - from))), -20) << c.name;
  }
}

TEST_F(SequencerTest, SeekIsRefusedOnceTheLastNoteStarted) {
  TestSong s;
  LongSong(s, 4);
  auto r = TRender::Create(engine_, s.song, host_, options_, false);
  bool sought = false;
  EXPECT_TRUE(host_.RunUntilEnded(kBlockFrames, 60000, [&] {
    if (!sought && r->FramesOutput() >= static_cast<int64_t>(1.8 * 44100)) {
      r->GoToWhen(0);  // the fourth note started at 1.5 s
      sought = true;
    }
  }));
  EXPECT_LT(r->FramesOutput(), 3 * 44100);
  r.reset();
}

TEST_F(SequencerTest, StopAndSeekStress) {
  for (int round = 0; round < 5; ++round) {
    TestSong s;
    LongSong(s, 40);
    host_.ended = false;
    auto r = TRender::Create(engine_, s.song, host_, options_, false);
    int steps = 0;
    EXPECT_TRUE(host_.RunUntilEnded(kBlockFrames / 2, 60000, [&] {
      ++steps;
      if (steps % 7 == 0) r->GoToWhen((steps * 37) % (40 * 96));
      if (steps % 11 == 0) r->Pause();
      if (steps % 11 == 3) r->Resume();
      if (steps == 60 + round * 10) r->Stop();
    })) << round;
    r.reset();
    EXPECT_FALSE(engine_.Playing);
  }
}

TEST_F(SequencerTest, ExceptionInTheRunStillEndsItAndCleansUp) {
  struct ThrowingHost : FakeHost {
    const IPresetZones* ZonesOf(RPresetData*) override { throw std::runtime_error("broken preset"); }
  } host;
  TestSong s;
  ThreeEvents(s);
  DebugCapture debug;
  auto r = TRender::Create(engine_, s.song, host, options_, true);
  EXPECT_TRUE(host.RunUntilEnded());
  r.reset();
  EXPECT_TRUE(debug.Contains("Render error broken preset"));
  EXPECT_TRUE(engine_.StopPlaying);
  EXPECT_FALSE(engine_.Playing);
  EXPECT_EQ(WorkerCount(), 0);
}

TEST_F(SequencerTest, OutputFileThatCannotBeCreatedMeansNoRun) {
  TestSong s;
  ThreeEvents(s);
  options_.OutFileName = (dir_.Path() / "missing" / "out.wav").string();
  auto r = TRender::Create(engine_, s.song, host_, options_, true);
  EXPECT_TRUE(host_.RunUntilEnded());
  EXPECT_EQ(r->FramesOutput(), 0);
  EXPECT_FALSE(r->RenderingToFile());
  r.reset();
  EXPECT_FALSE(fs::exists(dir_.Path() / "missing"));
}

TEST_F(SequencerTest, Mp3LyricsAreTimedFromTheFirstNoteWithSkipSilence) {
  TestSong s;
  s.Add(0, kBeat, kNoChannel);
  auto& lyric = s.Add(96, kMeta, kNoChannel, 0x05);
  lyric.LyricPos = 1;
  s.Add(96, kNoteOn);
  auto& lyric2 = s.Add(192, kMeta, kNoChannel, 0x05);
  lyric2.LyricPos = 2;
  s.Add(288, kNoteOff);
  s.Add(384, kSongEnd, kNoChannel);
  s.Finish(2);
  s.song.LyricsNote = 0x05;
  s.song.LyricsText.resize(2);
  options_.SkipSilenceStart = true;
  options_.SaveLyrics = true;
  options_.LyricTexts = {"la0", "la1"};  // the karaoke window's texts
  options_.Output.OutputFormat = 1;
  options_.OutFileName = (dir_.Path() / "out.mp3").string();
  // The capture does not depend on the encoder: a WAV writer stands in for it.
  RegisterOutputFormat(1, [] { return std::unique_ptr<IOutputWriter>(std::make_unique<TWavWriter>()); });
  auto r = TRender::Create(engine_, s.song, host_, options_, true);
  const bool ended = host_.RunUntilEnded();
  RegisterOutputFormat(1, nullptr);
  ASSERT_TRUE(ended);
  const auto lyrics = r->CapturedLyrics();
  r.reset();
  // Counted from the first note at 0.5 s, not from the start of the song.
  ASSERT_EQ(lyrics.size(), 2u);
  EXPECT_EQ(lyrics[1].Text, "la1");
  EXPECT_EQ(lyrics[1].Time, 500u);
}

}  // namespace
}  // namespace sv
