// Sample audio on demand from standard files, packed streams and the decoded-sample cache.
#include <gtest/gtest.h>

#include <wavpack/wavpack.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "common/atomic_file.h"
#include "common/debug_out.h"
#include "common/testsupport/test_support.h"
#include "soundfont/packed_samples.h"
#include "soundfont/sample_cache.h"
#include "soundfont/sf2_riff.h"
#include "soundfont/tests/sf2_builder.h"

namespace sv {
namespace {

using test::Sf2Builder;

constexpr const char* kGuid = "{0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9}";

std::vector<int16_t> Frames(const RSampleData& s) {
  const int16_t* w = s.Wave.load();
  return w ? std::vector<int16_t>(w, w + s.NumSamples) : std::vector<int16_t>{};
}

// Two samples of different lengths, so that offsets matter.
Sf2Builder TwoSamples() {
  Sf2Builder b = Sf2Builder::Simple(3000);
  test::BSample s2;
  s2.name = "Saw";
  s2.rate = 44100;
  s2.key = 64;
  for (int i = 0; i < 1234; ++i) s2.frames.push_back(static_cast<int16_t>(i * 40 - 25000));
  b.samples.push_back(s2);
  return b;
}

struct Files {
  test::TempDir dir;
  std::string Write(const std::string& name, const std::string& bytes) {
    const std::string path = (dir / name).string();
    test::WriteWholeFile(path, bytes);
    return path;
  }
  std::string Cache() const { return (dir / "cache").string() + "/"; }
};

TEST(SampleLoading, StandardFormReadsFramesOnce) {
  Files f;
  const Sf2Builder b = TwoSamples();
  TSf2Riff sf(f.Write("a.sf2", b.Build()));
  EXPECT_EQ(sf.AllSamples[0].Wave.load(), nullptr);  // nothing is read when opening
  ASSERT_TRUE(sf.GetRSampleDataWav(1));
  EXPECT_EQ(Frames(sf.AllSamples[1]), b.samples[1].frames);
  const int16_t* first = sf.AllSamples[1].Wave.load();
  EXPECT_TRUE(sf.GetRSampleDataWav(1));
  EXPECT_EQ(sf.AllSamples[1].Wave.load(), first);
  EXPECT_FALSE(sf.GetRSampleDataWav(2));  // index equal to numSmpls
  EXPECT_EQ(sf.AllSamples[0].Wave.load(), nullptr);
}

TEST(SampleLoading, PackedStreamsDecodeToTheSameFrames) {
  Files f;
  Sf2Builder b = TwoSamples();
  b.samples[1].compressed = false;  // raw PCM beside a compressed one
  TSf2Riff sf(f.Write("a.sfvx", b.BuildPacked()), f.Cache());
  ASSERT_TRUE(sf.IsLoaded()) << sf.ErrorText;
  for (uint32_t i = 0; i < 2; ++i) {
    ASSERT_TRUE(sf.GetRSampleDataWav(i)) << i;
    EXPECT_EQ(Frames(sf.AllSamples[i]), b.samples[i].frames) << i;
  }
  EXPECT_EQ(sf.AllSamples[0].NData, 1u);
  EXPECT_EQ(sf.AllSamples[1].NData, 0u);
}

// A packed SoundFont of two samples with a strict GUID, and its cache path.
class PackedSampleCache : public ::testing::Test {
 protected:
  PackedSampleCache() : b(TwoSamples()) {
    b.guid = kGuid;
    packed = f.Write("c.sfvx", b.BuildPacked());
  }
  // The cache of the builder's SoundFont, written in the folder and read back.
  std::string WrittenCache(const Sf2Builder& font, const std::string& folder) {
    TSf2Riff sf(f.Write("w.sfvx", font.BuildPacked()), folder);
    EXPECT_EQ(BuildSampleCache(sf, true).Status, TCacheBuild::Built);
    return test::ReadWholeFile(sf.CacheFile);
  }

  Files f;
  Sf2Builder b;
  std::string packed;
  const std::string cachePath = f.Cache() + kGuid + ".xv";
};

TEST_F(PackedSampleCache, IsWrittenAndUsedWithComputedOffsets) {
  {
    TSf2Riff sf(packed, f.Cache());
    EXPECT_EQ(sf.CacheFile, cachePath);
    // A full disk leaves no cache behind.
    InjectWriteFailureForTesting(ENOSPC, 100);
    const TCacheBuildResult full = BuildSampleCache(sf, true);
    InjectWriteFailureForTesting(0);
    EXPECT_EQ(full.Status, TCacheBuild::WriteFailed);
    EXPECT_NE(full.Reason.find("No space left on device"), std::string::npos) << full.Reason;
    EXPECT_TRUE(std::filesystem::is_empty(f.Cache()));
    ASSERT_EQ(BuildSampleCache(sf, true).Status, TCacheBuild::Built);
    EXPECT_EQ(sf.AllSamples[1].FileOfs, 6000u);
  }
  std::string cache = test::ReadWholeFile(cachePath);
  const size_t frameBytes = 2u * (3000 + 1234);
  ASSERT_EQ(cache.size(), frameBytes + 56);
  // Other frames in the cache than in the packed file (with the hash of those) show where a
  // sample came from.
  for (size_t i = 0; i < 2 * 3000; i += 2) cache.replace(i, 2, "\x01\x00", 2);
  TSampleCacheFramesHash hash;
  hash.Add(cache.data(), frameBytes);
  TSf2Riff sf(packed, f.Cache());
  test::WriteWholeFile(cachePath, cache.substr(0, frameBytes) + sf.SampleCacheTrailer(hash.Value()));
  sf.ReopenCache();
  ASSERT_TRUE(sf.CacheIsOpen());
  ASSERT_TRUE(sf.GetRSampleDataWav(0));
  ASSERT_TRUE(sf.GetRSampleDataWav(1));
  EXPECT_EQ(Frames(sf.AllSamples[0]), std::vector<int16_t>(3000, 1));
  EXPECT_EQ(Frames(sf.AllSamples[1]), b.samples[1].frames);
}

// A cache that is empty, cut short, written for another SoundFont or without its trailer is not
// trusted: the samples are decoded from the packed file.
TEST_F(PackedSampleCache, OneThatDoesNotMatchIsNotUsed) {
  const std::string good = WrittenCache(b, f.Cache());
  Sf2Builder other = b;
  other.samples[1].frames.pop_back();  // the same GUID, another sample table
  const std::string otherCache = WrittenCache(other, (f.dir / "other").string());
  const std::string caches[] = {"", good.substr(0, good.size() - 1), good.substr(0, 2 * 3000), otherCache,
                                good.substr(0, good.size() - 56) + std::string(56, '\0')};
  for (const std::string& cache : caches) {
    test::WriteWholeFile(cachePath, cache);
    DebugCapture capture;
    TSf2Riff sf(packed, f.Cache());
    EXPECT_TRUE(capture.Contains("does not match")) << cache.size();
    for (uint32_t i = 0; i < 2; ++i) {
      ASSERT_TRUE(sf.GetRSampleDataWav(i));
      EXPECT_EQ(Frames(sf.AllSamples[i]), b.samples[i].frames) << cache.size();
    }
  }
}

TEST(SampleLoading, HostileGuidGetsNoCachePath) {
  Files f;
  Sf2Builder b = TwoSamples();
  b.guid = "../../outside";
  std::filesystem::create_directories(f.Cache());
  test::WriteWholeFile((f.dir / "outside.xv").string(), std::string(20000, '\x05'));
  TSf2Riff sf(f.Write("h.sfvx", b.BuildPacked()), f.Cache() + "a/b/");
  EXPECT_EQ(sf.GUID, "../../outside");
  EXPECT_EQ(sf.CacheFile, "");
  ASSERT_TRUE(sf.GetRSampleDataWav(0));
  EXPECT_EQ(Frames(sf.AllSamples[0]), b.samples[0].frames);  // decoded, not read from outside the folder
}

// WavPack blocks of a stereo or 24-bit stream, with the packed form's block id.
std::string ForeignStream(int channels, int bits) {
  std::string out;
  auto collect = [](void* id, void* data, int32_t n) {
    auto* s = static_cast<std::string*>(id);
    const size_t at = s->size();
    s->append(static_cast<const char*>(data), static_cast<size_t>(n));
    std::memcpy(s->data() + at, "vx01", 4);
    return 1;
  };
  WavpackContext* wpc = WavpackOpenFileOutput(collect, &out, nullptr);
  WavpackConfig c{};
  c.bytes_per_sample = bits / 8;
  c.bits_per_sample = bits;
  c.num_channels = channels;
  c.channel_mask = channels == 2 ? 3 : 4;
  c.sample_rate = 22050;
  const uint32_t frames = 3000;
  std::vector<int32_t> samples(frames * static_cast<uint32_t>(channels));
  for (size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<int32_t>(i % 300) * 50;
  WavpackSetConfiguration64(wpc, &c, frames, nullptr);
  WavpackPackInit(wpc);
  WavpackPackSamples(wpc, samples.data(), frames);
  WavpackFlushSamples(wpc);
  WavpackCloseFile(wpc);
  return out;
}

TEST(SampleLoading, BadPackedStreamsAreRejected) {
  Files f;
  std::string plainId;
  {
    std::vector<int16_t> frames(3000, 7);
    EncodePackedSample(frames.data(), 3000, 22050, plainId);
    std::memcpy(plainId.data(), "wvpk", 4);
  }
  const struct {
    const char* what;
    std::string stored;
    const char* debug;
  } cases[] = {
      {"stereo", ForeignStream(2, 16), "not mono 16-bit"},
      {"24-bit", ForeignStream(1, 24), "not mono 16-bit"},
      {"codec's own block id", plainId, "decompression failed: "},
      {"garbage", std::string(100, 'x'), "decompression failed: "},
      {"empty", std::string(), "decompression failed: "},
  };
  for (const auto& c : cases) {
    Sf2Builder b = Sf2Builder::Simple(3000);
    b.samples[0].stored = c.stored;
    TSf2Riff sf(f.Write("bad.sfvx", b.BuildPacked()), f.Cache());
    DebugCapture cap;
    EXPECT_FALSE(sf.GetRSampleDataWav(0)) << c.what;
    EXPECT_EQ(sf.AllSamples[0].Wave.load(), nullptr) << c.what;
    EXPECT_TRUE(cap.Contains(c.debug)) << c.what << ": " << cap.Last();
  }
}

TEST(SampleLoading, LengthsBeyondTheDataAreRefused) {
  Files f;
  // A header claiming a billion frames for 100 stored frames: never allocated.
  for (bool compressed : {true, false}) {
    Sf2Builder b = Sf2Builder::Simple(100);
    b.samples[0].compressed = compressed;
    b.samples[0].headerFrames = 1000000000;
    TSf2Riff sf(f.Write("big.sfvx", b.BuildPacked()), f.Cache());
    EXPECT_FALSE(sf.GetRSampleDataWav(0)) << compressed;
  }
  // A standard sample whose end lies past the smpl chunk is cut to the data there.
  Sf2Builder b = Sf2Builder::Simple(100);
  std::string bytes = b.Build();
  const size_t shdr = test::FindChunk(bytes, "shdr");
  test::Patch32(bytes, shdr + 24, 0x7FFFFFFF);
  TSf2Riff sf(f.Write("cut.sf2", bytes));
  EXPECT_EQ(sf.AllSamples[0].NumSamples, 132u);  // 100 frames and 32 padding frames
  EXPECT_EQ(sf.AllSamples[0].Endloop, 90u);
  EXPECT_TRUE(sf.GetRSampleDataWav(0));
}

TEST(SampleLoading, ShortRawPackedDataIsPaddedWithSilence) {
  Files f;
  Sf2Builder b = Sf2Builder::Simple(100);
  b.samples[0].compressed = false;
  b.samples[0].headerFrames = 150;
  TSf2Riff sf(f.Write("short.sfvx", b.BuildPacked()), f.Cache());
  ASSERT_TRUE(sf.GetRSampleDataWav(0));
  std::vector<int16_t> want = b.samples[0].frames;
  want.resize(150, 0);
  EXPECT_EQ(Frames(sf.AllSamples[0]), want);
}

}  // namespace
}  // namespace sv
