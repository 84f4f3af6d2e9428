/*
 * Converts an MP3 to an audio file by running the ordinary player with a block sink in place of a
 * sound device. The player's own thread appends float blocks to the raw stream while the calling
 * thread waits for the end or a cancel request. The output is finished once the player has
 * stopped.
 */
#include "synth/mp3_file_output.h"

#include <algorithm>
#include <cmath>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>

#include "common/debug_out.h"
#include "common/file_names.h"
#include "song/mp3_file.h"

namespace sv {

bool CreateMP3OutFiles(TOutputFiles& out, const std::string& mp3FileName) {
  const std::string base = !out.OutFileName.empty() ? out.OutFileName : mp3FileName;
  out.CurOutFileName =
      StripFileExtension(base) + OutputExtension(out.Options.OutputFormat);
  // The raw float stream is requested only after the output file has opened, so a failed open
  // skips it.
  out.RenderingToFile = out.OpenOutputFile(mp3FileName, -1, OutputExtension(out.Options.OutputFormat)) &&
                        out.RawOut(-1, true) != nullptr;
  return out.RenderingToFile;
}

// Reads kBlockFrames from both sides however little of the song is left, so a short last block
// must arrive padded with zeros.
void TMP3RawSink::WriteBlock(const float* left, const float* right) {
  float pl = 0, pr = 0;
  for (int i = 0; i < kBlockFrames; ++i) {
    pl = std::max(pl, std::abs(left[i]));
    pr = std::max(pr, std::abs(right[i]));
  }
  out_.FileMaxL = std::max(out_.FileMaxL, pl);
  out_.FileMaxR = std::max(out_.FileMaxR, pr);
  // A failed append is kept by the stream: the conversion then writes no file.
  if (TRawOutStream* raw = out_.RawOut(-1, false)) raw->Append(left, kBlockFrames) && raw->Append(right, kBlockFrames);
}

namespace {

// No window: the conversion only waits for the end.
class TConversionHost : public IMP3PlayerHost {
 public:
  void PositionMs(float) override {}
  void LevelSnapshot(const TVolLevel&) override {}
  void LyricIndex(int) override {}
  void ShowChord(int) override {}
  void ResetKaraoke() override {}
  void Progress(int) override {}
  void PlaybackEnded() override {
    std::lock_guard<std::mutex> lock(mutex_);
    ended_ = true;
    cv_.notify_all();
  }
  // Until the player ended; a cancel request stops it (checked every 50 ms).
  void Wait(const std::atomic<bool>* cancel, const std::function<void()>& stop) {
    std::unique_lock<std::mutex> lock(mutex_);
    while (!cv_.wait_for(lock, std::chrono::milliseconds(50), [this] { return ended_; })) {
      if (cancel == nullptr || !cancel->load()) continue;
      // stop joins the play thread, which takes mutex_ in PlaybackEnded, so holding the lock
      // across the call would deadlock.
      lock.unlock();
      stop();
      lock.lock();
    }
  }

 private:
  std::mutex mutex_;
  std::condition_variable cv_;
  bool ended_ = false;
};

}  // namespace

bool RenderMP3ToFile(TEngine& engine, const std::string& mp3Path, TOutputFiles& out, const TMP3PlayOptions& options,
                     IMP3Effects* effects) {
  TDecodedMP3 audio{};
  if (!LoadMP3File(mp3Path, audio, true)) return false;
  out.SampleRate = static_cast<int>(audio.SampleRate);
  bool ok = CreateMP3OutFiles(out, mp3Path);
  if (ok) {
    TMP3RawSink sink(out);
    TConversionHost host;
    TMP3Player player(engine, audio, host, options, {});
    if (effects) player.SetEffects(effects);
    player.Start(nullptr, &sink);
    host.Wait(out.Options.Cancel, [&player] { player.Stop(); });
    // Joins the play thread and restores the global sample rate before the output is finished;
    // after a cancel this second call changes nothing.
    player.Stop();
    out.SoundStarted = true;
    ok = out.FinishOutputFile(-1);
  }
  ReleaseMP3Audio(audio);
  return ok;
}

}  // namespace sv
