#pragma once
// Playing a decoded MP3 song: a play thread that feeds three 2048-frame device buffers (or the mix's
// float file) and a lyrics thread that polls the device position every 10 ms for the position
// display, the level meters and the synchronized lyrics and chords of the song's tag. Both threads
// share their state through the player, which outlives them: the play thread joins the lyrics
// thread before it ends, and the player joins the play thread. Its host and options are declared
// in synth/mp3_player_host.h.
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "common/records.h"
#include "libs/dekamp3/dekamp3_api.h"
#include "platform/sync_event.h"
#include "platform/wave_out.h"
#include "synth/mp3_player_host.h"

namespace sv {

// The mix's float file while writing an audio file: each block is 2048 left floats then 2048 right.
class IMP3BlockSink {
 public:
  virtual ~IMP3BlockSink() = default;
  virtual void WriteBlock(const float* left, const float* right) = 0;
};

// The master effect chain (synth/mp3_master_effects.h runs the mixer's).
class IMP3Effects {
 public:
  virtual ~IMP3Effects() = default;
  // Re-tunes the chain (reverbs reset, equaliser bands, compressor, chorus) to the song's rate.
  virtual void SetRate(int sampleRate) = 0;
  virtual bool On() const = 0;
  virtual void Process(float* left, float* right, int frames) = 0;
};

class TEngine;

// The fade of a song: a ramp up from the start, a ramp down from fadeOutStart (seconds).
struct TMP3Fade {
  float gain = 1, inStep = 0, outStep = 0, outStart = 0;
  int64_t inSamples = 0, outSamples = 0;
  bool fadingOut = false;
  void Setup(int rate, float lengthSec, float fadeInSec, float fadeOutSec);
  void Step();  // once per frame
};

class TMP3Player {
 public:
  // audio: Count frames of interleaved stereo at SampleRate, kept alive by the caller, as is the
  // engine. With a device the song plays there; else, with a sink, it is written as floats.
  TMP3Player(TEngine& engine, const TDecodedMP3& audio, IMP3PlayerHost& host, TMP3PlayOptions options,
             TMP3SyncTexts texts);
  ~TMP3Player();
  TMP3Player(const TMP3Player&) = delete;
  TMP3Player& operator=(const TMP3Player&) = delete;

  // The mixer's master chain (with the engine's switches) unless set here; null plays without
  // effects.
  void SetEffects(IMP3Effects* effects) { effects_ = effects; }
  // Starts the play thread on an open device (rate = the song's, 2 channels, 16 bits) or, with a
  // null device, writing to the sink. Sets the engine's SampleRate to the song's.
  void Start(std::unique_ptr<IWaveOut> device, IMP3BlockSink* sink);
  // Asks both threads to end and waits for them; SampleRate is restored.
  void Stop();
  void Pause();
  void Continu();
  // A seek request as a fraction of the song, taken by the play thread before its next block.
  void GoToPos(float fraction);

  float Position() const { return position_.load(std::memory_order_relaxed); }  // ms
  bool Running() const { return running_.load(std::memory_order_acquire); }
  // The song was played (or written) to its end.
  bool ReachedEnd() const { return n_.load() >= static_cast<int64_t>(audio_.Count); }
  float PeakL() const { return peakL_.load(std::memory_order_relaxed); }
  float PeakR() const { return peakR_.load(std::memory_order_relaxed); }
  int64_t LyricsOffset();  // ms added to the device position

 private:
  void PlayBody();
  void LyricsBody();
  void ProcessBlock(TShortStereoSample* block, int frames, int64_t n);
  void ApplySeek(float fraction);
  double DeviceMs();

  TEngine& engine_;
  const TDecodedMP3& audio_;
  IMP3PlayerHost& host_;
  const TMP3PlayOptions options_;
  const TMP3SyncTexts texts_;
  const float lengthMs_;
  std::unique_ptr<IMP3Effects> masterChain_;
  IMP3Effects* effects_;
  // Set by the device as buffers finish, and by a stop or a resume: the play thread sleeps on it
  // while the buffers are queued or it is paused (before the device, which may set it until gone).
  SyncEvent wake_{SyncEvent::Mode::AutoReset, false};
  std::unique_ptr<IWaveOut> device_;
  IMP3BlockSink* sink_ = nullptr;
  int savedRate_ = 0;

  std::thread play_;
  std::atomic<bool> stop_{false}, paused_{false}, running_{false};
  std::atomic<float> position_{0}, peakL_{0}, peakR_{0};
  std::atomic<int64_t> n_{0};  // frame of the next block

  // The lyrics thread's indexes, changed by the play thread on a seek.
  std::mutex lyricsMutex_;
  int64_t t0_ = 0, offset_ = 0;
  int q_ = 0, r_ = 0;

  TMP3Fade fade_;
  bool soundStarted_ = true;
};

}  // namespace sv
