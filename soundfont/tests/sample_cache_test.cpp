// The decoded-sample cache: its exact layout, a bad sample, an up-to-date cache, the progress
// clock and a failed install.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>

#include "common/atomic_file.h"
#include "common/testsupport/test_support.h"
#include "soundfont/sample_cache.h"
#include "soundfont/tests/sf2_builder.h"

namespace sv {
namespace {
namespace fs = std::filesystem;

constexpr const char* kGuid = "{11111111-2222-4333-8444-555555555555}";

// A different step for each sample gives each its own frames, so a mix-up of offsets shows.
// Ramp(50, 7) runs from -3000 to -2657.
std::vector<int16_t> Ramp(int n, int step) {
  std::vector<int16_t> f;
  for (int i = 0; i < n; ++i) f.push_back(static_cast<int16_t>(i * step - 3000));
  return f;
}

// Lays the frames out as the cache holds them: 16-bit values in host byte order, then zeros up to
// totalFrames. For short_ with 60 frames that is 80 bytes of audio and 40 zero bytes.
std::string Bytes(const std::vector<int16_t>& frames, size_t totalFrames) {
  std::string b(2 * totalFrames, '\0');
  std::memcpy(b.data(), frames.data(), 2 * std::min(frames.size(), totalFrames));
  return b;
}

// The frames followed by the trailer of sf's cache holding them.
std::string CacheOf(const TSf2Riff& sf, const std::string& frames) {
  // The trailer depends on the hash of exactly these bytes and comes from sf, so sf must be the
  // SoundFont whose cache is expected.
  TSampleCacheFramesHash hash;
  hash.Add(frames.data(), frames.size());
  return frames + sf.SampleCacheTrailer(hash.Value());
}

class SampleCache : public ::testing::Test {
 protected:
  // Raw, packed, packed with fewer decoded frames than its header claims, and (optionally) one
  // whose data lacks the packed id.
  std::string Write(bool badLast) {
    test::Sf2Builder b = test::Sf2Builder::Simple(10);
    b.guid = kGuid;
    b.samples.clear();
    // The returned reference points into b.samples and dies with the next push_back, so use it
    // only within the calling statement.
    auto add = [&](const std::string& name, std::vector<int16_t> frames, bool compressed) -> test::BSample& {
      test::BSample s;
      s.name = name;
      s.frames = std::move(frames);
      s.compressed = compressed;
      b.samples.push_back(s);
      return b.samples.back();
    };
    add("raw", raw_, false);
    add("packed", packed_, true);
    // 40 frames are encoded but the header says 60; the last 20 have to come out as silence.
    add("short", short_, true).headerFrames = 60;
    // A stored value is written as it is instead of encoding the frames, while the header still
    // takes its length, 20, from them.
    if (badLast) add("bad", Ramp(20, 5), true).stored = std::string("abcd") + std::string(60, 'x');
    const std::string path = (dir_ / "font.sfvx").string();
    test::WriteWholeFile(path, b.BuildPacked());
    return path;
  }
  // Only names the file; CacheFolder() must have made the directory before a build can write
  // there.
  std::string Cache() const { return (dir_ / "cache").string() + "/" + std::string(kGuid) + ".xv"; }
  std::string CacheFolder() {
    fs::create_directories(dir_ / "cache");
    return (dir_ / "cache").string() + "/";
  }
  test::TempDir dir_;
  std::vector<int16_t> raw_ = Ramp(50, 7), packed_ = Ramp(80, 11), short_ = Ramp(40, 13);
};

TEST_F(SampleCache, HoldsEverySampleAtItsOffsetAndLoadsLikeTheSoundFont) {
  const std::string path = Write(false);
  // Opened before a cache exists, so its samples are decoded from the SoundFont itself and serve
  // as the reference for the cached ones.
  TSf2Riff direct(path, CacheFolder());
  ASSERT_TRUE(direct.IsLoaded());
  ASSERT_EQ(direct.CacheFile, Cache());
  std::vector<std::vector<int16_t>> decoded;
  for (uint32_t i = 0; i < 3; ++i) {
    ASSERT_TRUE(direct.GetRSampleDataWav(i));
    const RSampleData& s = direct.AllSamples[i];
    decoded.emplace_back(s.Wave.load(), s.Wave.load() + s.NumSamples);
  }

  TSf2Riff sf(path, CacheFolder());
  EXPECT_EQ(BuildSampleCache(sf, false).Status, TCacheBuild::Built);
  EXPECT_EQ(test::ReadWholeFile(Cache()), CacheOf(sf, Bytes(raw_, 50) + Bytes(packed_, 80) + Bytes(short_, 60)));
  EXPECT_TRUE(sf.CacheIsOpen());
  // Offsets are in bytes: 50 raw frames end at 100, and 80 packed ones more at 100 + 160 = 260.
  EXPECT_EQ(sf.AllSamples[1].FileOfs, 100u);
  EXPECT_EQ(sf.AllSamples[2].FileOfs, 260u);
  // What plays from the cache is what plays without it.
  for (uint32_t i = 0; i < 3; ++i) {
    ASSERT_TRUE(sf.GetRSampleDataWav(i));
    const RSampleData& s = sf.AllSamples[i];
    EXPECT_EQ(std::vector<int16_t>(s.Wave.load(), s.Wave.load() + s.NumSamples), decoded[i]) << i;
  }
  // A later start opens the cache by the same offsets.
  TSf2Riff again(path, CacheFolder());
  EXPECT_TRUE(again.CacheIsOpen());
  EXPECT_EQ(again.AllSamples[2].FileOfs, 260u);
}

TEST_F(SampleCache, ABadSampleEndsTheBuildWithThoseBeforeItInstalled) {
  TSf2Riff sf(Write(true), CacheFolder());
  EXPECT_EQ(BuildSampleCache(sf, false).Status, TCacheBuild::FormatError);
  // The cache keeps its full size: the bad sample's range is filled with zeros for the 20 frames
  // its header claims, so the offsets of the table still hold.
  EXPECT_EQ(test::ReadWholeFile(Cache()), CacheOf(sf, Bytes(raw_, 50) + Bytes(packed_, 80) + Bytes(short_, 60) +
                                                          std::string(2 * sf.AllSamples[3].NumSamples, '\0')));
  EXPECT_TRUE(sf.CacheIsOpen());
  EXPECT_TRUE(sf.GetRSampleDataWav(2));
  // From the bad sample on: silent, and the cache stays in use.
  ASSERT_TRUE(sf.GetRSampleDataWav(3));
  const RSampleData& s = sf.AllSamples[3];
  EXPECT_EQ(std::vector<int16_t>(s.Wave.load(), s.Wave.load() + s.NumSamples), std::vector<int16_t>(s.NumSamples, 0));
  // A cache that ended in FormatError counts as current, so the same bad sample does not cause a
  // new build each time.
  EXPECT_TRUE(SampleCacheIsCurrent(sf));
}

TEST_F(SampleCache, ACacheNotOlderThanTheSoundFontIsLeftAlone) {
  const std::string path = Write(false);
  TSf2Riff sf(path, CacheFolder());
  ASSERT_EQ(BuildSampleCache(sf, false).Status, TCacheBuild::Built);
  const auto built = fs::last_write_time(Cache());
  EXPECT_EQ(BuildSampleCache(sf, false).Status, TCacheBuild::UpToDate);
  EXPECT_EQ(fs::last_write_time(Cache()), built);
  // Now the SoundFont is 5 seconds newer than the cache, which alone must lead to a rebuild
  // without the force argument.
  fs::last_write_time(path, built + std::chrono::seconds(5));
  EXPECT_EQ(BuildSampleCache(sf, false).Status, TCacheBuild::Built);
  // A newer cache of the old layout (frames only, no trailer) is rebuilt.
  std::string frames = test::ReadWholeFile(Cache());
  // Only the length of this trailer is used, so any hash will do to find where the frames end.
  frames.resize(frames.size() - sf.SampleCacheTrailer(0).size());
  test::WriteWholeFile(Cache(), frames);
  // Dated 5 seconds after the SoundFont, the cache passes the age test, so only the absent trailer
  // can make it out of date.
  fs::last_write_time(Cache(), built + std::chrono::seconds(10));
  EXPECT_FALSE(SampleCacheIsCurrent(sf));
  EXPECT_EQ(BuildSampleCache(sf, false).Status, TCacheBuild::Built);
  EXPECT_EQ(test::ReadWholeFile(Cache()), CacheOf(sf, frames));
  // This path is never written. NotPacked is the answer even when a build is forced.
  TSf2Riff standard((dir_ / "plain.sf2").string());
  EXPECT_EQ(BuildSampleCache(standard, true).Status, TCacheBuild::NotPacked);
}

// Frames damaged behind an intact trailer are found when the cache is opened: the samples decode
// from the SoundFont instead of playing as silence, and the next build replaces the cache.
TEST_F(SampleCache, DamagedFramesAreFoundAndTheCacheRebuilt) {
  const std::string path = Write(false);
  const size_t frameBytes = 2 * (50 + 80 + 60);
  struct Case {
    const char* what;
    // The frames take 2 * 190 = 380 bytes, so the flipped byte is 377, within the silent tail of
    // the last sample (bytes 340 to 379). No decoded frame reveals it; the hash has to.
    size_t from, count;
    bool zeroed;  // else each byte's bits flipped
  } const cases[] = {{"every frame zeroed", 0, frameBytes, true}, {"one byte of the last sample", frameBytes - 3, 1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string good;
    {
      // This object is gone before the damage is written, so the one below opens the cache afresh
      // and must check it.
      TSf2Riff sf(path, CacheFolder());
      ASSERT_EQ(BuildSampleCache(sf, true).Status, TCacheBuild::Built);
      good = test::ReadWholeFile(Cache());
    }
    std::string damaged = good;
    for (size_t i = c.from; i < c.from + c.count; ++i) damaged[i] = c.zeroed ? '\0' : static_cast<char>(~damaged[i]);
    test::WriteWholeFile(Cache(), damaged);

    TSf2Riff sf(path, CacheFolder());
    EXPECT_FALSE(sf.CacheIsOpen());
    EXPECT_FALSE(SampleCacheIsCurrent(sf));
    for (uint32_t i : {1u, 2u}) {
      ASSERT_TRUE(sf.GetRSampleDataWav(i));
      const auto& want = i == 1 ? packed_ : short_;
      const int16_t* w = sf.AllSamples[i].Wave.load();
      // Compares only the encoded frames: sample 2 has 60 by its header, but short_ holds 40.
      EXPECT_EQ(std::vector<int16_t>(w, w + want.size()), want) << i;
    }
    EXPECT_EQ(BuildSampleCache(sf, false).Status, TCacheBuild::Built);
    EXPECT_EQ(test::ReadWholeFile(Cache()), good);
    EXPECT_TRUE(sf.CacheIsOpen());
  }
}

// The build hashes sample by sample, the check in large chunks: any cut gives the same hash, and
// a changed byte or length another.
TEST(SampleCacheFramesHash, PiecesHashAsTheWhole) {
  // Just over 3 MiB with 5 odd bytes at the end, so that the hash meets both long runs and an
  // uneven rest.
  std::string bytes((3u << 20) + 5, '\0');
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>((i * 2654435761u) >> 13);
  auto hashOf = [](const std::string& b, std::vector<size_t> cuts) {
    TSampleCacheFramesHash h;
    size_t at = 0;
    for (size_t i = 0; at < b.size(); ++i) {
      // The cuts are used in turn until the data ends, and the last piece is clipped: {31, 33}
      // gives 31, 33, 31 and so on.
      const size_t n = std::min(cuts[i % cuts.size()], b.size() - at);
      h.Add(b.data() + at, n);
      at += n;
    }
    return h.Value();
  };
  const uint64_t whole = hashOf(bytes, {bytes.size()});
  for (const auto& cuts : std::vector<std::vector<size_t>>{{1}, {31, 33}, {2, 1u << 20}, {100, 160, 120}, {1u << 20}})
    EXPECT_EQ(hashOf(bytes, cuts), whole) << cuts[0];
  std::string changed = bytes;
  changed[1u << 21] ^= 1;
  EXPECT_NE(hashOf(changed, {bytes.size()}), whole);
  // An added zero byte and, below, zero runs of 64 and 96 bytes must change the hash, so the
  // length has to count, not just the content.
  EXPECT_NE(hashOf(bytes + std::string(1, '\0'), {bytes.size() + 1}), whole);
  EXPECT_NE(hashOf(std::string(64, '\0'), {64}), hashOf(std::string(96, '\0'), {96}));
}

TEST_F(SampleCache, ProgressEveryHalfSecondOfTheClock) {
  test::Sf2Builder b = test::Sf2Builder::Simple(4);
  b.guid = kGuid;
  b.samples.assign(1000, b.samples[0]);
  // Raw samples keep the 1000 copies quick to write, as none has to be encoded.
  for (auto& s : b.samples) s.compressed = false;
  const std::string path = (dir_ / "many.sfvx").string();
  test::WriteWholeFile(path, b.BuildPacked());
  TSf2Riff sf(path, CacheFolder());
  ASSERT_EQ(sf.AllSamples.size(), 1000u);
  // Each reading of the clock is 1.2 ms later: the 1000 samples take 1.2 s.
  auto t = std::chrono::steady_clock::time_point{};
  std::vector<int> shown;
  TCacheBuildHooks hooks;
  hooks.Now = [&t] { return t += std::chrono::microseconds(1200); };
  hooks.Progress = [&shown](int i, int count) {
    EXPECT_EQ(count, 1000);
    shown.push_back(i);
  };
  EXPECT_EQ(BuildSampleCache(sf, true, hooks).Status, TCacheBuild::Built);
  // Half a second is 500 / 1.2, about 416 readings, so reports fall near samples 416 and 833. A
  // third would need 1.5 s. The tolerance of 2 leaves room for readings outside the sample loop.
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_NEAR(shown[0], 416, 2);
  EXPECT_NEAR(shown[1], 833, 2);
}

TEST_F(SampleCache, AFailedInstallKeepsTheOldCacheInUse) {
  TSf2Riff sf(Write(false), CacheFolder());
  ASSERT_EQ(BuildSampleCache(sf, false).Status, TCacheBuild::Built);
  const std::string old = test::ReadWholeFile(Cache());
  InjectRenameFailureForTesting(true);
  // The build is forced because the current cache would otherwise end it as UpToDate before any
  // rename is tried.
  const TCacheBuildResult r = BuildSampleCache(sf, true);
  // Switched off before the checks, so that the failure cannot reach later renames.
  InjectRenameFailureForTesting(false);
  EXPECT_EQ(r.Status, TCacheBuild::WriteFailed);
  EXPECT_FALSE(r.Reason.empty());
  EXPECT_EQ(test::ReadWholeFile(Cache()), old);
  EXPECT_TRUE(sf.CacheIsOpen());
  // One entry in the folder means that the failed build left no temporary file beside the old
  // cache.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_ / "cache"), fs::directory_iterator{}), 1);
}

}  // namespace
}  // namespace sv
