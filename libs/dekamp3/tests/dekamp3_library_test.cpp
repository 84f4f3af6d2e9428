// Loads libDekamp3.so by path and decodes MP3 files encoded here with libmp3lame.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/testsupport/test_support.h"
#include "libs/dekamp3/dekamp3_api.h"
#include "libs/dekamp3/tests/fixtures/mp3_fixture.h"

namespace {

class Dekamp3Test : public ::testing::Test {
 protected:
  void SetUp() override {
    handle_ = dlopen(SV_DEKAMP3_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(handle_, nullptr) << dlerror();
    decode_ = reinterpret_cast<decode_file_fn>(dlsym(handle_, "decode_file"));
    free_ = reinterpret_cast<free_buffer_fn>(dlsym(handle_, "free_buffer"));
    ASSERT_NE(decode_, nullptr);
    ASSERT_NE(free_, nullptr);
  }
  void TearDown() override {
    if (handle_) dlclose(handle_);
  }
  TDecodedMP3 Decode(const std::string& path) {
    TDecodedMP3 r{};
    decode_(path.c_str(), &r);
    return r;
  }

  sv::test::TempDir dir_;
  void* handle_ = nullptr;
  decode_file_fn decode_ = nullptr;
  free_buffer_fn free_ = nullptr;
};

// Every input comes out as 16-bit stereo at its own rate with its own length (the info frame lets
// the decoder drop the encoder's delay and padding).
TEST_F(Dekamp3Test, DecodesToStereoAtTheFileRate) {
  struct Case {
    int channels, rate, frames;
  } cases[] = {{2, 44100, 44100}, {1, 22050, 10000}, {2, 48000, 1000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.channels << " ch " << c.rate << " Hz");
    const std::string path = (dir_ / "sine.mp3").string();
    ASSERT_TRUE(sv::test::WriteMp3File(path, sv::test::SinePcm(c.channels, c.rate, c.frames, 440, 12000),
                                       c.channels, c.rate));
    TDecodedMP3 r = Decode(path);
    ASSERT_NE(r.Samples, nullptr);
    EXPECT_EQ(r.Channels, 2u);
    EXPECT_EQ(r.SampleRate, static_cast<uint32_t>(c.rate));
    EXPECT_EQ(r.Count, static_cast<uint64_t>(c.frames) * 2);
    // The middle of the decoded signal carries the sine's level on both channels.
    double sumL = 0, sumR = 0;
    const uint64_t frames = r.Count / 2;
    for (uint64_t i = frames / 4; i < frames * 3 / 4; ++i) {
      sumL += std::abs(r.Samples[2 * i]);
      sumR += std::abs(r.Samples[2 * i + 1]);
    }
    const double meanL = sumL / (frames / 2), meanR = sumR / (frames / 2);
    EXPECT_NEAR(meanL, 12000 * 2 / 3.14159, 800);
    EXPECT_NEAR(meanR, 12000 * 2 / 3.14159, 800);
    free_(r.Samples);
  }
}

TEST_F(Dekamp3Test, FailureLeavesTheRecordEmpty) {
  const std::string junk = (dir_ / "junk.mp3").string();
  sv::test::WriteWholeFile(junk, std::string(3000, '\0'));
  const std::string empty = (dir_ / "empty.mp3").string();
  sv::test::WriteWholeFile(empty, "");
  // A FIFO and a folder are refused without waiting.
  const std::string fifo = (dir_ / "fifo.mp3").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  for (const std::string& path : {(dir_ / "missing.mp3").string(), junk, empty, fifo, dir_.Path().string()}) {
    SCOPED_TRACE(path);
    TDecodedMP3 r = Decode(path);
    EXPECT_EQ(r.Count, 0u);
    EXPECT_EQ(r.Samples, nullptr);
  }
  free_(nullptr);
}

// A file cut in the middle of a frame still gives the audio before the cut.
TEST_F(Dekamp3Test, TruncatedFileKeepsItsHead) {
  const std::string path = (dir_ / "cut.mp3").string();
  ASSERT_TRUE(sv::test::WriteMp3File(path, sv::test::SinePcm(2, 44100, 44100, 440, 8000), 2, 44100));
  std::string bytes = sv::test::ReadWholeFile(path);
  sv::test::WriteWholeFile(path, bytes.substr(0, bytes.size() / 2 + 17));
  TDecodedMP3 r = Decode(path);
  ASSERT_NE(r.Samples, nullptr);
  EXPECT_GT(r.Count, 2u * 44100 / 3);
  EXPECT_LT(r.Count, 2u * 44100);
  free_(r.Samples);
}

}  // namespace
