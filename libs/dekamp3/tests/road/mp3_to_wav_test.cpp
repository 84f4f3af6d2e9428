// An MP3 converted to WAV with effects off and unity gain matches its decode sample for sample.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <thread>

#include "common/testsupport/test_support.h"
#include "libs/dekamp3/tests/fixtures/mp3_fixture.h"
#include "song/mp3_file.h"
#include "synth/mp3_player.h"
#include "synth/output/mp3_file_output.h"

namespace sv {
namespace {

struct QuietHost : IMP3PlayerHost {
  std::atomic<bool> ended{false};
  void PositionMs(float) override {}
  void LevelSnapshot(const TVolLevel&) override {}
  void LyricIndex(int) override {}
  void ShowChord(int) override {}
  void ResetKaraoke() override {}
  void Progress(int) override {}
  void PlaybackEnded() override { ended = true; }
};

TEST(MP3Road, WavMatchesTheDecode) {
  test::TempDir dir;
  const std::string mp3 = (dir / "tone.mp3").string();
  ASSERT_TRUE(test::WriteMp3File(mp3, test::SinePcm(2, 32000, 32000 + 777, 330, 20000), 2, 32000));
  SetDecoderLibraryFolder(SV_DEKAMP3_FOLDER);
  ASSERT_TRUE(LoadMP3File(mp3, MP3Data, false));

  TOutputFiles out;
  out.OutFolder = dir.Path().string();
  out.SampleRate = static_cast<int>(MP3Data.SampleRate);
  ASSERT_TRUE(CreateMP3OutFiles(out, mp3));
  EXPECT_EQ(out.CurOutFileName, "tone.wav");
  TMP3RawSink sink(out);
  QuietHost host;
  {
    TMP3Player player(MP3Data, host, {}, {});
    player.Start(nullptr, &sink);
    for (int i = 0; i < 5000 && !host.ended; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    ASSERT_TRUE(host.ended);
  }
  out.SoundStarted = true;
  out.FinishOutputFile(-1);

  const std::string wav = test::ReadWholeFile(dir / "tone.wav");
  ASSERT_GT(wav.size(), 44u);
  const size_t frames = (wav.size() - 44) / 4;
  // Whole blocks: the song, then silence up to the block's end.
  EXPECT_EQ(frames, (MP3Data.Count + 2047) / 2048 * 2048);
  ASSERT_GE(frames, MP3Data.Count);
  EXPECT_EQ(std::memcmp(wav.data() + 44, MP3Data.Samples, MP3Data.Count * 4), 0);
  for (size_t i = MP3Data.Count * 4; i < frames * 4; ++i) ASSERT_EQ(wav[44 + i], 0) << i;
  ReleaseMP3Audio();
}

}  // namespace
}  // namespace sv
