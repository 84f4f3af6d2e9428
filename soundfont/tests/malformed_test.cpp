// Hostile and broken SoundFonts: every one fails or loads cleanly, without reading past its data.
#include <gtest/gtest.h>

#include <functional>

#include "common/debug_out.h"
#include "common/testsupport/test_support.h"
#include "soundfont/packed_samples.h"
#include "soundfont/sf2_riff.h"
#include "soundfont/tests/sf2_builder.h"

namespace sv {
namespace {

using test::Patch16;
using test::Patch32;
using test::Sf2Builder;

// Everything a user of a loaded SoundFont does with it.
void Exercise(TSf2Riff& sf) {
  // Running to size() inclusive also asks for one index past the last sample, so the range check
  // of GetRSampleDataWav is used even when the table is empty.
  for (uint32_t i = 0; i <= sf.AllSamples.size(); ++i) sf.GetRSampleDataWav(i);
  RPresetDataPtr pd = nullptr;
  sf.GetRPresetData(128, 5, pd, false);
  sf.GetRPresetData(3, 0, pd, true);
  TSLRecord names;
  sf.GetPresetNames(names, true, false);
  // This reaches the samples as playing does, from preset zone to instrument zone to sample. Both
  // null checks are needed: a zone without an instrument or sample, or one whose index was out of
  // range, keeps a null pointer.
  for (const RPresetData& p : sf.AllPresets)
    for (const RPresetLayersData& z : p.Layers)
      if (z.Inst != nullptr)
        for (const RInstGenList& iz : z.Inst->SplitIGENs)
          if (iz.Sample != nullptr) sf.GetRSampleDataWav(iz.Sample->Indx);
}

// Each prefix of a valid file is written and loaded, in both forms. There are no expectations on
// the result, since a cut file may load or fail; the test is that loading and Exercise get
// through.
TEST(Malformed, EveryTruncationLoadsOrFailsCleanly) {
  test::TempDir dir;
  const Sf2Builder b = Sf2Builder::Rich();
  for (bool packed : {false, true}) {
    const std::string full = packed ? b.BuildPacked() : b.Build();
    const std::string path = (dir / (packed ? "t.sfvx" : "t.sf2")).string();
    // Lengths 0 to 400 are tried one by one, then every seventh. As 7 shares no factor with the 2-
    // and 4-byte fields or the 22-, 38- and 46-byte records, the cuts drift through all positions
    // inside them.
    for (size_t n = 0; n < full.size(); n += (n < 400 ? 1 : 7)) {
      test::WriteWholeFile(path, full.substr(0, n));
      TSf2Riff sf(path, (dir / "c").string());
      Exercise(sf);
    }
  }
}

// One broken field: patch edits the bytes of a valid file before it is written, and check looks at
// the model loaded from it. The packed flag picks both the builder call and the file extension.
struct Case {
  const char* what;
  bool packed;
  std::function<void(std::string&)> patch;
  std::function<void(TSf2Riff&)> check;
};

// Gives the offset of the chunk's data, so the chunk's size field lies 4 bytes before it. EXPECT
// is used because ASSERT works only in functions that return void.
size_t At(const std::string& f, const char* tag) {
  const size_t at = test::FindChunk(f, tag);
  EXPECT_NE(at, std::string::npos) << tag;
  return at;
}

TEST(Malformed, BadCountsAndIndexes) {
  // The added numbers are offsets in the format's records. A phdr record has 38 bytes with its bag
  // index at 24, so 38 + 24 is the index in the second record, which ends the first preset's
  // zones. A pbag or ibag record has 4 bytes, generator index first and modulator index at 2. In
  // igen, 4 * 4 + 2 is the amount of the fifth generator.
  const Case cases[] = {
      {"preset bag index beyond the bag table", false, [](std::string& f) { Patch16(f, At(f, "phdr") + 24, 60000); },
       [](TSf2Riff& sf) {
         // ASSERT guards the index on the next line. When it fails it leaves only this lambda, and
         // the loop still goes on to Exercise.
         ASSERT_EQ(sf.AllPresets.size(), 1u);
         // The preset stays in the table but has no zones at all, not even the empty zone 0 that
         // is otherwise added.
         EXPECT_EQ(sf.AllPresets[0].numLayers, 0);
       }},
      {"preset zones reaching past the bag table", false,
       [](std::string& f) { Patch16(f, At(f, "phdr") + 38 + 24, 50); },
       [](TSf2Riff& sf) { EXPECT_EQ(sf.AllPresets[0].numLayers, 0); }},
      {"preset generator index beyond the table", false, [](std::string& f) { Patch16(f, At(f, "pbag") + 4, 60000); },
       [](TSf2Riff& sf) { EXPECT_EQ(sf.AllPresets[0].Layers.size(), 3u); }},
      {"preset modulator index beyond the table", false, [](std::string& f) { Patch16(f, At(f, "pbag") + 2, 60000); },
       [](TSf2Riff&) {}},
      {"instrument bag index beyond the table", false, [](std::string& f) { Patch16(f, At(f, "inst") + 20, 65000); },
       [](TSf2Riff& sf) { EXPECT_TRUE(sf.AllInsts[0].SplitIGENs.empty()); }},
      {"instrument generator index beyond the table", false, [](std::string& f) { Patch16(f, At(f, "ibag") + 4, 65535); },
       [](TSf2Riff&) {}},
      {"instrument modulator index beyond the table", false, [](std::string& f) { Patch16(f, At(f, "ibag") + 6, 9000); },
       [](TSf2Riff&) {}},
      {"sample index beyond the table", false, [](std::string& f) { Patch16(f, At(f, "igen") + 4 * 4 + 2, 40000); },
       [](TSf2Riff& sf) { EXPECT_EQ(sf.AllInsts[0].SplitIGENs[2].Sample, nullptr); }},
      {"instrument index beyond the table", false, [](std::string& f) { Patch16(f, At(f, "pgen") + 2, 3); },
       [](TSf2Riff& sf) { EXPECT_EQ(sf.AllPresets[0].Layers[1].Inst, nullptr); }},
      {"sample start beyond the smpl chunk", false, [](std::string& f) { Patch32(f, At(f, "shdr") + 20, 0xFFFFFF00u); },
       [](TSf2Riff& sf) {
         EXPECT_EQ(sf.AllSamples[0].NumSamples, 0u);
         // An empty sample counts as loaded, so the answer is true; a packed sample whose start
         // lies beyond the file answers false.
         EXPECT_TRUE(sf.GetRSampleDataWav(0));
       }},
      {"huge phdr size", false, [](std::string& f) { Patch32(f, At(f, "phdr") - 4, 0xFFFFFFF0u); },
       [](TSf2Riff& sf) { EXPECT_LE(sf.AllPresets.size(), 20u); }},
      {"huge smpl size", false, [](std::string& f) { Patch32(f, At(f, "smpl") - 4, 0xFFFFFFF0u); },
       [](TSf2Riff& sf) { EXPECT_FALSE(sf.IsLoaded()); }},
      {"huge INFO string", false, [](std::string& f) { Patch32(f, At(f, "INAM") - 4, 0xFFFFFFFFu); },
       [](TSf2Riff&) {}},
      {"zero list sizes", false,
       [](std::string& f) {
         // Offset 16 is the size of the first LIST: 12 bytes of RIFF header, then the 4 bytes of
         // its id.
         Patch32(f, 16, 0);
         Patch32(f, At(f, "pdta") - 4, 0);
       },
       [](TSf2Riff&) {}},
      {"packed stored data beyond the file", true,
       [](std::string& f) { Patch32(f, At(f, "Ug0E") + 50, 0x7FFFFFFFu); },
       [](TSf2Riff& sf) { EXPECT_LT(sf.AllSamples[0].VXSize, 100000u); }},
      {"packed start beyond the file", true,
       [](std::string& f) { Patch32(f, At(f, "Ug0E") + 20, 0x7FFFFFFFu); },
       [](TSf2Riff& sf) { EXPECT_FALSE(sf.GetRSampleDataWav(0)); }},
      {"packed loop beyond the sample", true,
       [](std::string& f) { Patch32(f, At(f, "Ug0E") + 32, 0x7FFFFFFFu); },
       [](TSf2Riff& sf) { EXPECT_EQ(sf.AllSamples[0].Endloop, 0u); }},
  };
  test::TempDir dir;
  const Sf2Builder b = Sf2Builder::Rich();
  for (const Case& c : cases) {
    // The bytes are built anew for each case, so one patch never adds to another.
    std::string bytes = c.packed ? b.BuildPacked() : b.Build();
    c.patch(bytes);
    const std::string path = (dir / (c.packed ? "m.sfvx" : "m.sf2")).string();
    test::WriteWholeFile(path, bytes);
    // Declared before the SoundFont, so it is in place while the file loads and outlives the
    // object.
    DebugCapture quiet;
    TSf2Riff sf(path, (dir / "c").string());
    SCOPED_TRACE(c.what);
    // The check comes before Exercise so that it sees the model as loading left it, before all the
    // samples are asked for.
    c.check(sf);
    Exercise(sf);
  }
}

// Instruments whose bag indexes fall back and rise again would share the same bags; each bag
// becomes a zone once, so a small file cannot make the build allocate or work without bound.
TEST(Malformed, OverlappingBagsAreUsedOnce) {
  test::TempDir dir;
  Sf2Builder b = Sf2Builder::Simple();
  b.insts[0].zones.assign(300, test::BZone{{{17, 5}, {53, 0}}, {{0x81, 6, 10}}});
  for (int i = 0; i < 400; ++i) b.insts.push_back({"I", {}});
  std::string bytes = b.Build();
  const size_t inst = At(bytes, "inst");
  // The bag index sits at byte 20 of each 22-byte inst record. Even instruments start at bag 0 and
  // odd ones at 300, so instrument 0 spans bags 0 to 300, instrument 1 falls back from 300 to 0,
  // and instrument 2 spans the first 300 again. Without the rule, some 200 instruments would each
  // build 300 zones, about 60,000.
  for (uint32_t k = 0; k <= 400; ++k) Patch16(bytes, inst + 22 * k + 20, k % 2 == 0 ? 0 : 300);
  const std::string path = (dir / "o.sf2").string();
  test::WriteWholeFile(path, bytes);
  TSf2Riff sf(path);
  size_t zones = 0;
  for (const RInstData& i : sf.AllInsts) zones += i.SplitIGENs.size();
  // The 300 bags plus the empty zone 0, added because the first bag already has a sample.
  EXPECT_EQ(sf.AllInsts[0].SplitIGENs.size(), 301u);
  EXPECT_TRUE(sf.AllInsts[2].SplitIGENs.empty());
  // Beyond the 301 zones of the first instrument, this leaves room for at most one zone for each
  // of the 400 added ones.
  EXPECT_LE(zones, 301u + 400u);
}

// Sample audio is bounded by the file: sample headers that all share one run of frames (standard
// form), and packed samples whose few bytes of silence decode to a million frames each, load only
// up to a small multiple of the file's size.
TEST(Malformed, SampleMemoryIsBoundedByTheFileSize) {
  test::TempDir dir;
  // 200 headers over the same 131072 frames of 2 bytes ask for 50 MiB from a file of little more
  // than 256 KiB. The limit checked below is then about 18 MiB.
  const std::string standard = test::SharedFramesSoundFont(1u << 17, 200);

  Sf2Builder silent = Sf2Builder::Simple();
  std::string stored;
  ASSERT_TRUE(EncodePackedSample(std::vector<int16_t>(1u << 20, 0).data(), 1u << 20, 22050, stored));
  test::BSample quiet;
  quiet.stored = stored;
  quiet.headerFrames = 1u << 20;
  // Each sample decodes to 2 MiB, so the 40 would take 80 MiB.
  silent.samples.assign(40, quiet);

  for (const auto& [name, bytes] : {std::pair{"shared.sf2", standard}, std::pair{"silent.sfvx", silent.BuildPacked()}}) {
    const std::string path = (dir / name).string();
    test::WriteWholeFile(path, bytes);
    TSf2Riff sf(path, (dir / "c").string());
    // The file itself must load: the bound refuses single samples when their audio is asked for,
    // not the SoundFont.
    ASSERT_TRUE(sf.IsLoaded()) << name;
    SCOPED_TRACE(name);
    // Set up after loading, so the message looked for below can only come from asking for samples.
    DebugCapture capture;
    int loaded = 0;
    for (uint32_t i = 0; i < sf.AllSamples.size(); ++i) loaded += sf.GetRSampleDataWav(i);
    EXPECT_GT(loaded, 0);
    // Together with the check above, this shows that the budget lets some samples in and turns
    // others away.
    EXPECT_LT(loaded, static_cast<int>(sf.AllSamples.size()));
    EXPECT_LE(sf.SampleBytesLoaded(), sf.SampleMemoryBudget());
    EXPECT_LE(sf.SampleMemoryBudget(), 8 * bytes.size() + (16u << 20));
    EXPECT_TRUE(capture.Contains("not loaded: the samples of"));
    // Each refused sample counts once, however often it is asked for, and is taken once.
    for (uint32_t i = 0; i < sf.AllSamples.size(); ++i) sf.GetRSampleDataWav(i);
    EXPECT_EQ(sf.SamplesOverBudget(), sf.AllSamples.size() - static_cast<size_t>(loaded));
    EXPECT_EQ(sf.TakeSamplesOverBudget(), sf.SamplesOverBudget());
    EXPECT_EQ(sf.TakeSamplesOverBudget(), 0u);
  }
}

}  // namespace
}  // namespace sv
