// MP3 songs: the length text, the waveform, the silence skip and seeks as pure functions, and the
// loader against the real decoder library with files encoded here.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "common/debug_out.h"
#include "common/testsupport/test_support.h"
#include "libs/dekamp3/tests/fixtures/mp3_fixture.h"
#include "song/id3v2.h"
#include "song/mp3_file.h"

namespace sv {
namespace {

TEST(MP3LengthText, RoundsHalfToEven) {
  struct Case {
    float seconds;
    const char* text;
  } cases[] = {{185.4f, "3:05"}, {59.5f, "1:00"}, {58.5f, "0:58"}, {0.4f, "0:00"}, {3600.0f, "60:00"}};
  for (const Case& c : cases) EXPECT_EQ(MP3LengthText(c.seconds), c.text) << c.seconds;
}

std::vector<int16_t> Frames(uint64_t count, int16_t left, int16_t right) {
  std::vector<int16_t> pcm;
  for (uint64_t i = 0; i < count; ++i) {
    pcm.push_back(left);
    pcm.push_back(right);
  }
  return pcm;
}

TEST(MP3Waveform, OnePointPerFrameUpTo2000) {
  std::vector<int16_t> pcm = {100, -50, -7, 0, 30000, -32768};
  std::array<uint32_t, kMP3WavePoints> wave;
  wave.fill(99);
  EXPECT_EQ(ComputeMP3Waveform(pcm.data(), 3, wave), 62768);
  EXPECT_EQ(wave[0], 150u);
  EXPECT_EQ(wave[1], 7u);
  EXPECT_EQ(wave[2], 62768u);
  EXPECT_EQ(wave[3], 0u);
}

// 4001 frames: two frames per point, the last frame left out; the means round half to even.
TEST(MP3Waveform, MeansOverConsecutiveFrames) {
  std::vector<int16_t> pcm = Frames(4001, 0, 0);
  pcm[2 * 0] = 3;         // point 0: 3 / 2 = 1.5 -> 2
  pcm[2 * 2 + 1] = -5;    // point 1: 5 / 2 = 2.5 -> 2
  pcm[2 * 4] = 7;         // point 2: 7 / 2 = 3.5 -> 4
  pcm[2 * 4000] = 30000;  // frame 4000 lies past 2000 x 2 and is not used
  std::array<uint32_t, kMP3WavePoints> wave;
  EXPECT_EQ(ComputeMP3Waveform(pcm.data(), 4001, wave), 4);
  EXPECT_EQ(wave[0], 2u);
  EXPECT_EQ(wave[1], 2u);
  EXPECT_EQ(wave[2], 4u);
  EXPECT_EQ(wave[1999], 0u);
}

TEST(MP3Waveform, FullScaleStaysAtTheTop) {
  std::vector<int16_t> pcm = Frames(10, -32768, -32768);
  std::array<uint32_t, kMP3WavePoints> wave;
  EXPECT_EQ(ComputeMP3Waveform(pcm.data(), 10, wave), 0xFFFF);
  EXPECT_EQ(wave[0], 65536u);
}

// 3 s of digital near-silence (-1..1 never counts), then a steady level: the start is the block in
// which the accumulated magnitude divided by 2048 first exceeds 100.
TEST(MP3SoundStart, StartsAtTheBlockThatCrossesTheThreshold) {
  const uint64_t silent = 3 * 44100;
  std::vector<int16_t> pcm;
  for (uint64_t i = 0; i < silent; ++i) {
    pcm.push_back(static_cast<int16_t>(i % 3) - 1);
    pcm.push_back(1);
  }
  // 30 per sample, both channels: 60 per frame after the silence.
  std::vector<int16_t> level = Frames(20000, 30, -30);
  pcm.insert(pcm.end(), level.begin(), level.end());
  const uint64_t frames = pcm.size() / 2;
  bool found = false;
  const int64_t start = FindSoundStart(pcm.data(), frames, found);
  ASSERT_TRUE(found);
  // The sum passes 101 x 2048 = 206848 after 3448 loud frames (60 each).
  const uint64_t crossing = silent + 206848 / 60 + 1;
  EXPECT_EQ(start, static_cast<int64_t>((crossing - 1) / 2048 * 2048));

  const std::vector<int16_t> quiet = Frames(5000, 1, -1);
  EXPECT_EQ(FindSoundStart(quiet.data(), 5000, found), 5000);
  EXPECT_FALSE(found);
}

TEST(MP3Seek, FractionsLandOnBlockStarts) {
  const uint64_t frames = 441000;  // 10 s at 44100 Hz
  const float lengthMs = 10000;
  struct Case {
    float fraction;
    double nowMs;
    int64_t currentOffset;
    int64_t n, offset;
    bool reset;
  } cases[] = {
      {0.5f, 2000, 0, 219136, 2969, false},   // 220500 -> block 107; 219136 frames = 4969.07 ms
      {0.0f, 2000.6, 500, 0, -2001, true},    // to the start: offset cancels the device position
      {-0.3f, 100, 0, 0, -100, true},         // negative counts as 0
      {0.1f, 8000, 0, 43008, -7025, true},    // backwards: the lyrics restart
      {1.5f, 0, 0, 440320, 9985, false},      // past the end: the last whole block
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fraction);
    const MP3SeekResult r = ComputeMP3Seek(c.fraction, frames, lengthMs, c.nowMs, c.currentOffset);
    EXPECT_EQ(r.n, c.n);
    EXPECT_EQ(r.offset, c.offset);
    EXPECT_EQ(r.resetLyrics, c.reset);
  }
}

TEST(MP3SeekQueue, TakesInOrder) {
  TMP3SeekQueue q;
  float f = -1;
  EXPECT_FALSE(q.Take(f));
  q.Push(0.25f);
  q.Push(0.0f);
  ASSERT_TRUE(q.Take(f));
  EXPECT_EQ(f, 0.25f);
  q.Clear();
  EXPECT_FALSE(q.Take(f));
}

struct RecordingView : IMP3View {
  std::string text;
  void SetLengthText(const std::string& t) override { text = t; }
};

class MP3LoadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetDecoderLibraryFolder(SV_DEKAMP3_FOLDER);
    song_.MP3View = &view_;
  }
  std::string Encode(const char* name, int channels, int rate, int frames, int amplitude) {
    const std::string path = (dir_ / name).string();
    EXPECT_TRUE(test::WriteMp3File(path, test::SinePcm(channels, rate, frames, 440, amplitude), channels, rate));
    return path;
  }
  test::TempDir dir_;
  RecordingView view_;
  TMP3Song song_;  // each test's own
};

TEST_F(MP3LoadTest, LoadsTheCurrentSong) {
  const std::string path = Encode("song.mp3", 2, 44100, 44100 * 3 / 2, 10000);
  ASSERT_TRUE(LoadMP3File(song_, path));
  EXPECT_EQ(song_.MP3Data.Count, 44100u * 3 / 2);  // frames now
  EXPECT_EQ(song_.MP3Data.SampleRate, 44100u);
  EXPECT_FLOAT_EQ(song_.MP3Length, 1500);
  EXPECT_EQ(song_.MP3FileName, path);
  EXPECT_EQ(view_.text, "0:02");  // 1.5 s rounds to even
  EXPECT_GT(song_.MP3WaveMax, 10000);  // mean of |L| + |R| of a 10000 sine is about 12700
  EXPECT_LT(song_.MP3WaveMax, 16000);

  // Loading another file replaces the audio.
  const std::string other = Encode("other.mp3", 1, 22050, 22050, 5000);
  ASSERT_TRUE(LoadMP3File(song_, other));
  EXPECT_EQ(song_.MP3Data.Count, 22050u);
  EXPECT_EQ(song_.MP3Data.SampleRate, 22050u);
  EXPECT_EQ(view_.text, "0:01");
}

TEST_F(MP3LoadTest, DurationAtTheFileRate) {
  EXPECT_EQ(GetMP3Duration(Encode("a.mp3", 1, 16000, 16000 * 5 / 2, 3000)), 2u);  // 2.5 s -> 2
  EXPECT_EQ(GetMP3Duration(Encode("b.mp3", 2, 48000, 48000 * 7 / 2, 3000)), 4u);  // 3.5 s -> 4
  EXPECT_EQ(GetMP3Duration((dir_ / "none.mp3").string()), 0u);
}

TEST(MP3DecoderBinding, NeedsTheLibraryWithBothEntryPoints) {
  test::TempDir dir;
  DebugCapture capture;
  MP3Decoder missing;
  EXPECT_FALSE(missing.Bind(dir.Path().string()));
  EXPECT_TRUE(capture.Contains("MP3 decoder library not found"));

  // A real library under the decoder's name that lacks its entry points.
  std::filesystem::copy_file("/lib/x86_64-linux-gnu/libm.so.6", dir / kDecoderLibraryName);
  MP3Decoder wrong;
  EXPECT_FALSE(wrong.Bind(dir.Path().string()));
  EXPECT_TRUE(capture.Contains("lacks decode_file or free_buffer"));

  MP3Decoder real;
  EXPECT_TRUE(real.Bind(SV_DEKAMP3_FOLDER));
}


TEST_F(MP3LoadTest, UnloadDropsAudioAndLyrics) {
  TID3v2 tag;
  tag.SYLT.TextContent = TMP3LyricsList{{"la", 100}};
  tag.SYLT.ChordsContent = TMP3LyricsList{{"C", 0}};
  UnloadMP3(song_, tag);  // nothing loaded: nothing happens
  EXPECT_TRUE(tag.SYLT.TextContent.has_value());

  ASSERT_TRUE(LoadMP3File(song_, Encode("s.mp3", 2, 44100, 4410, 1000)));
  song_.MP3Loaded = true;
  UnloadMP3(song_, tag);
  EXPECT_FALSE(song_.MP3Loaded);
  EXPECT_EQ(song_.MP3Data.Samples, nullptr);
  EXPECT_EQ(song_.MP3Data.Count, 0u);
  EXPECT_FALSE(tag.SYLT.TextContent.has_value());
  EXPECT_FALSE(tag.SYLT.ChordsContent.has_value());
}

}  // namespace
}  // namespace sv
