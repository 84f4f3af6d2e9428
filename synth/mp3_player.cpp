/*
 * Plays a decoded song on a thread of its own, in 2048-frame blocks that pass through fade,
 * volume, balance and effects into a device queue of three buffers or a sink. That thread starts a
 * second one, which turns the device clock plus offset_ into position, level, lyric and chord
 * callbacks. Pause, Continu and GoToPos only leave a request that the play loop picks up between
 * blocks, and wake_ ends its waits. lyricsMutex_ guards offset_ and the lyric indexes, which both
 * threads use.
 */
#include "synth/mp3_player.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstring>
#include <optional>

#include "common/rounding.h"
#include "common/thread_exceptions.h"
#include "song/id3v2.h"
#include "song/mp3_file.h"
#include "synth/engine.h"
#include "synth/mp3_master_effects.h"
#include "synth/synth_tables.h"

namespace sv {
namespace {

void SleepMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// Clamping comes first because converting a float outside the int16_t range is undefined; 40000
// becomes 32767 and -1.7 becomes -1.
int16_t ClampTo16(float v) {
  return static_cast<int16_t>(std::trunc(std::clamp(v, -32768.0f, 32767.0f)));
}

}  // namespace

TMP3SyncTexts MP3SyncTextsOf(const TID3v2& tag) {
  TMP3SyncTexts texts;
  auto times = [](const std::optional<TMP3LyricsList>& list, std::vector<uint32_t>& out) {
    if (list)
      for (const TMP3Lyrics& entry : *list) out.push_back(entry.Time);
  };
  times(tag.SYLT.TextContent, texts.lyricTimes);
  times(tag.SYLT.ChordsContent, texts.chordTimes);
  return texts;
}

void TMP3Fade::Setup(int rate, float lengthSec, float fadeInSec, float fadeOutSec) {
  inStep = 0;
  gain = 1;
  inSamples = 0;
  outSamples = 0;
  outStart = lengthSec;
  fadingOut = false;
  if (fadeInSec > 0) {
    const float x = static_cast<float>(rate) * fadeInSec;
    inStep = 1 / x;
    inSamples = RoundHalfEven64(x);
    gain = 0;
  }
  if (fadeOutSec > 0) {
    const float x = static_cast<float>(rate) * fadeOutSec;
    outStep = 1 / x;
    outSamples = RoundHalfEven64(x);
    // A 3 s fade-out on a 180 s song is due at 177 s; one longer than the song gives a negative
    // start, so it is due from the first block.
    outStart = lengthSec - fadeOutSec;
  }
}

// Called once per frame; a fade-out that falls due during the fade-in waits until inSamples
// reaches 0.
void TMP3Fade::Step() {
  if (inSamples > 0) {
    --inSamples;
    gain += inStep;
  } else if (fadingOut && outSamples > 0) {
    --outSamples;
    gain -= outStep;
    if (gain < 0) {
      gain = 0;  // the rest of the song stays silent
      fadingOut = false;
    }
  }
}

TMP3Player::TMP3Player(TEngine& engine, const TDecodedMP3& audio, IMP3PlayerHost& host, TMP3PlayOptions options,
                       TMP3SyncTexts texts)
    : engine_(engine),
      audio_(audio),
      host_(host),
      options_(options),
      texts_(std::move(texts)),
      lengthMs_(audio.SampleRate ? static_cast<float>(audio.Count) / static_cast<float>(audio.SampleRate) * 1000 : 0),
      masterChain_(std::make_unique<TMP3MasterEffects>(engine)),
      effects_(masterChain_.get()) {}

TMP3Player::~TMP3Player() { Stop(); }

void TMP3Player::Start(std::unique_ptr<IWaveOut> device, IMP3BlockSink* sink) {
  Stop();
  device_ = std::move(device);
  sink_ = device_ ? nullptr : sink;
  // Stop above has put back any earlier rate, so this saves the engine's own rate and not that of
  // a previous song.
  savedRate_ = SampleRate;
  SampleRate = static_cast<int>(audio_.SampleRate);
  if (effects_) effects_->SetRate(SampleRate);
  fade_.Setup(SampleRate, lengthMs_ / 1000, options_.fadeInSec, options_.fadeOutSec);
  soundStarted_ = !options_.skipSilence;
  stop_ = false;
  paused_ = false;
  n_ = 0;
  offset_ = 0;
  engine_.MP3SeekQueue.Clear();
  running_.store(true, std::memory_order_release);
  play_ = std::thread([this] { RunThreadBody("TPlayThread", [this] { PlayBody(); }); });
}

// stop_ is set before the wake so that the woken play thread sees it, and the device is destroyed
// only after the join because that thread uses it. Host callbacks must not call Stop: they run on
// the play or lyrics thread, so the join could never finish.
void TMP3Player::Stop() {
  stop_ = true;
  paused_ = false;
  wake_.Set();
  if (play_.joinable()) play_.join();
  if (savedRate_ != 0) SampleRate = savedRate_;
  savedRate_ = 0;
  device_.reset();
}

void TMP3Player::Pause() {
  if (device_ && Running()) paused_ = true;
}

void TMP3Player::Continu() {
  if (!device_ || !Running()) return;
  paused_ = false;
  wake_.Set();
}

void TMP3Player::GoToPos(float fraction) { engine_.MP3SeekQueue.Push(fraction); }

int64_t TMP3Player::LyricsOffset() {
  std::lock_guard<std::mutex> lock(lyricsMutex_);
  return offset_;
}

// 66150 samples at 44100 Hz give 1500 ms; without a device the result stays 0.
double TMP3Player::DeviceMs() {
  uint64_t samples = 0;
  if (device_) device_->GetPosition(samples);
  return static_cast<double>(samples) * 1000.0 / audio_.SampleRate;
}

void TMP3Player::ApplySeek(float fraction) {
  if (!device_) return;  // writing a file
  // LyricsOffset takes lyricsMutex_ itself, so it must be called before the lock below; one thread
  // cannot lock a std::mutex twice.
  const MP3SeekResult s = ComputeMP3Seek(fraction, audio_.Count, lengthMs_, DeviceMs(), LyricsOffset());
  n_ = s.n;
  std::lock_guard<std::mutex> lock(lyricsMutex_);
  if (s.resetLyrics) {
    t0_ = 0;
    q_ = r_ = 0;
    host_.ResetKaraoke();
  }
  offset_ = s.offset;
}

// Gain, fade and the master chain, then either the mix's float file or 16-bit samples back into
// the block. The float sides are always full 2048-frame blocks, zero past the song's end, so the
// file layout of left then right side holds for the last short block too.
void TMP3Player::ProcessBlock(TShortStereoSample* block, int frames, int64_t n) {
  // Checked once per block, so the fade can start up to a block late: with blocks counted from 0
  // at 44100 Hz, a start at 177 s takes effect at frame 7806976, about 177.03 s.
  if (fade_.outSamples > 0 && !fade_.fadingOut &&
      static_cast<float>(n) / static_cast<float>(audio_.SampleRate) >= fade_.outStart)
    fade_.fadingOut = true;
  // The master fader and balance as they stand at this block: they move while the song plays.
  const float volume = engine_.MasterVolume.load(std::memory_order_relaxed);
  const float gainL = volume * engine_.BalanceL.load(std::memory_order_relaxed);
  const float gainR = volume * engine_.BalanceR.load(std::memory_order_relaxed);
  std::array<float, kMP3BlockFrames> left{}, right{};
  for (int i = 0; i < frames; ++i) {
    left[i] = fade_.gain * gainL * block[i].Le;
    right[i] = fade_.gain * gainR * block[i].Ri;
    fade_.Step();
  }
  if (effects_ && effects_->On()) effects_->Process(left.data(), right.data(), frames);
  float pl = 0, pr = 0;
  for (int i = 0; i < frames; ++i) {
    pl = std::max(pl, std::abs(left[i]));
    pr = std::max(pr, std::abs(right[i]));
  }
  peakL_.store(pl, std::memory_order_relaxed);
  peakR_.store(pr, std::memory_order_relaxed);
  if (sink_) {
    if (frames == 0) return;  // the song ended on a block boundary
    sink_->WriteBlock(left.data(), right.data());
    // n is the block's first frame, so progress stays below 100 even for the last block; frame
    // 204800 of 409600 reports 50.
    host_.Progress(static_cast<int>(n * 100 / static_cast<int64_t>(audio_.Count)));
    return;
  }
  for (int i = 0; i < frames; ++i) block[i] = {ClampTo16(left[i]), ClampTo16(right[i])};
}

void TMP3Player::PlayBody() {
  const int64_t frames = static_cast<int64_t>(audio_.Count);
  const auto* song = reinterpret_cast<const TShortStereoSample*>(audio_.Samples);
  std::thread lyrics([this] { RunThreadBody("TLyricsThread", [this] { LyricsBody(); }); });
  // However the body ends, the lyrics thread ends with it and the player no longer runs.
  struct TEndPlay {
    TMP3Player& player;
    std::thread& lyrics;
    // Destroying a joinable thread terminates the program, so this join matters when an exception
    // leaves the body early; on the normal path lyrics is already joined.
    ~TEndPlay() {
      player.stop_ = true;
      if (lyrics.joinable()) lyrics.join();
      player.running_.store(false, std::memory_order_release);
    }
  } endPlay{*this, lyrics};

  if (!soundStarted_) {
    bool found = false;
    n_ = FindSoundStart(audio_.Samples, audio_.Count, found);
    soundStarted_ = found;
    std::lock_guard<std::mutex> lock(lyricsMutex_);
    // The skipped time is added to the device clock: 88200 of 441000 frames in a 10000 ms song
    // gives 2000.
    offset_ = frames > 0 ? RoundHalfEven64(static_cast<double>(n_) / frames * lengthMs_) : 0;
  }

  // Copies the next block (what the song still has, silence after it); returns its frame count.
  auto copyBlock = [&](TShortStereoSample* dst) {
    const int64_t n = n_;
    const int count = static_cast<int>(std::clamp<int64_t>(frames - n, 0, kMP3BlockFrames));
    if (count > 0) std::memcpy(dst, song + n, static_cast<size_t>(count) * sizeof *dst);
    std::fill(dst + count, dst + kMP3BlockFrames, TShortStereoSample{});
    return count;
  };

  std::vector<TShortStereoSample> buffers(3 * kMP3BlockFrames);
  std::array<WaveHeader, 3> headers;
  bool last = false;
  // Sleeps until the condition no longer holds or a stop comes.
  const auto sleepWhile = [&](auto condition) {
    while (!stop_ && condition()) wake_.Wait();
  };
  if (device_) {
    device_->SetDoneEvent(&wake_);
    for (int i = 0; i < 3 && !last; ++i) {
      TShortStereoSample* buf = &buffers[static_cast<size_t>(i) * kMP3BlockFrames];
      const int count = copyBlock(buf);
      headers[i].Data = buf;
      headers[i].BufferLength = static_cast<uint32_t>(count) * 4;
      device_->PrepareHeader(headers[i]);
      ProcessBlock(buf, count, n_);
      if (count > 0) device_->Write(headers[i]);
      n_ += kMP3BlockFrames;
      last = n_ >= frames;
    }
  }

  int index = 0;
  while (!stop_ && !last) {
    if (device_) {
      if (paused_) {
        device_->Pause();
        sleepWhile([&] { return paused_.load(); });
        device_->Restart();
      }
      float fraction = 0;
      if (engine_.MP3SeekQueue.Take(fraction)) ApplySeek(fraction);
      // Blocks are written in rotation, so headers[index] is the oldest; its buffer must leave the
      // device queue before it is overwritten. The flag is tested again after each wake because
      // Stop and Continu set the same event.
      sleepWhile([&] { return (headers[index].Flags.load() & kWaveHdrInQueue) != 0; });
      if (stop_) break;
    }
    TShortStereoSample* buf = &buffers[static_cast<size_t>(device_ ? index : 0) * kMP3BlockFrames];
    const int count = copyBlock(buf);
    // When the song ends exactly on a block boundary, one more pass with count 0 sets last.
    last = count < kMP3BlockFrames;
    ProcessBlock(buf, count, n_);
    if (device_ && count > 0) {
      headers[index].BufferLength = static_cast<uint32_t>(count) * 4;
      device_->Write(headers[index]);
      index = (index + 1) % 3;
    }
    n_ += kMP3BlockFrames;
  }

  if (device_) {
    // A song that ended by itself plays its queued blocks to the end; a stop cuts them.
    auto queued = [&] {
      return std::any_of(headers.begin(), headers.end(), [](const WaveHeader& h) { return h.Flags.load() & kWaveHdrInQueue; });
    };
    sleepWhile(queued);
    device_->SetDoneEvent(nullptr);
    // After a stop some blocks may still be queued, so Reset comes before the headers are
    // unprepared. Headers and buffers are locals, so the device must be done with them before this
    // method returns.
    device_->Reset();
    for (WaveHeader& h : headers)
      if (h.Flags.load() & kWaveHdrPrepared) device_->UnprepareHeader(h);
    device_->Close();
  }
  stop_ = true;
  // Joined before PlaybackEnded so that no lyric or level callback can follow it; running_ is also
  // false by the time the host is told.
  lyrics.join();
  running_.store(false, std::memory_order_release);
  host_.PlaybackEnded();
}

void TMP3Player::LyricsBody() {
  {
    std::lock_guard<std::mutex> lock(lyricsMutex_);
    q_ = r_ = 0;
    t0_ = 0;
  }
  while (!stop_) {
    while (paused_ && !stop_) SleepMs(100);
    {
      std::lock_guard<std::mutex> lock(lyricsMutex_);
      const int64_t pos = RoundHalfEven64(DeviceMs()) + offset_;
      position_.store(static_cast<float>(pos), std::memory_order_relaxed);
      if (pos - t0_ > 250) {
        TVolLevel level;
        level.Vol_L = PeakL();
        level.Vol_R = PeakR();
        host_.LevelSnapshot(level);
        host_.PositionMs(static_cast<float>(pos));
        t0_ = pos;
      }
      // At most one lyric and one chord are reported per pass, so several due at once follow in
      // steps of about 10 ms. LyricIndex gets a count from 1, ShowChord an index from 0.
      if (q_ < static_cast<int>(texts_.lyricTimes.size()) && pos >= texts_.lyricTimes[q_]) host_.LyricIndex(++q_);
      if (r_ < static_cast<int>(texts_.chordTimes.size()) && pos >= texts_.chordTimes[r_]) host_.ShowChord(r_++);
    }
    SleepMs(10);
  }
}

}  // namespace sv
