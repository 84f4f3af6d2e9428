#include "synth/mp3_file_output.h"

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <mutex>

#include "common/debug_out.h"
#include "common/file_names.h"
#include "song/mp3_file.h"

namespace sv {

bool CreateMP3OutFiles(TOutputFiles& out, const std::string& mp3FileName) {
  const std::string base = !out.OutFileName.empty() ? out.OutFileName : mp3FileName;
  out.CurOutFileName =
      StripFileExtension(base) + OutputExtension(out.Options.OutputFormat);
  out.RenderingToFile = out.OpenOutputFile(mp3FileName, -1, OutputExtension(out.Options.OutputFormat));
  if (out.RenderingToFile && out.RawOut(-1, true) == nullptr) {
    out.CloseOutputFile(-1);
    out.RenderingToFile = false;
  }
  return out.RenderingToFile;
}

void TMP3RawSink::WriteBlock(const float* left, const float* right) {
  float pl = 0, pr = 0;
  for (int i = 0; i < kBlockFrames; ++i) {
    pl = std::max(pl, std::abs(left[i]));
    pr = std::max(pr, std::abs(right[i]));
  }
  out_.FileMaxL = std::max(out_.FileMaxL, pl);
  out_.FileMaxR = std::max(out_.FileMaxR, pr);
  TRawOutStream* raw = out_.RawOut(-1, false);
  if (!raw || !raw->Append(left, kBlockFrames) || !raw->Append(right, kBlockFrames))
    DebugOut("Write file error " + out_.CurOutFileName);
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
  void Wait() {
    std::unique_lock<std::mutex> lock(mutex_);
    cv_.wait(lock, [this] { return ended_; });
  }

 private:
  std::mutex mutex_;
  std::condition_variable cv_;
  bool ended_ = false;
};

}  // namespace

bool RenderMP3ToFile(const std::string& mp3Path, TOutputFiles& out, const TMP3PlayOptions& options,
                     IMP3Effects* effects) {
  TDecodedMP3 audio{};
  if (!LoadMP3File(mp3Path, audio, true)) return false;
  out.SampleRate = static_cast<int>(audio.SampleRate);
  bool ok = CreateMP3OutFiles(out, mp3Path);
  if (ok) {
    TMP3RawSink sink(out);
    TConversionHost host;
    TMP3Player player(audio, host, options, {});
    if (effects) player.SetEffects(effects);
    player.Start(nullptr, &sink);
    host.Wait();
    player.Stop();
    out.SoundStarted = true;
    out.FinishOutputFile(-1);
  }
  ReleaseMP3Audio(audio);
  return ok;
}

}  // namespace sv
