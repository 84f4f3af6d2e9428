// Building the model: zones, generator clean-up, rounding, stereo links and modulators.
#include <gtest/gtest.h>

#include "common/debug_out.h"
#include "common/testsupport/test_support.h"
#include "soundfont/sf2_riff.h"
#include "soundfont/tests/sf2_builder.h"

namespace sv {
namespace {

using test::BMod;
using test::BZone;
using test::Range;
using test::Sf2Builder;

// Writes the bytes to a file and loads it; a second call with the same name overwrites the first
// file. The object is held by pointer because the model points into itself (Sf2, Inst, Sample,
// SampleLink), so its address must not change.
std::unique_ptr<TSf2Riff> Load(const test::TempDir& dir, const std::string& bytes, const char* name = "m.sf2") {
  const std::string path = (dir / name).string();
  test::WriteWholeFile(path, bytes);
  return std::make_unique<TSf2Riff>(path);
}

TEST(ModelBuild, GlobalZonesAndEmptyZoneZero) {
  test::TempDir dir;
  Sf2Builder b = Sf2Builder::Simple();
  // Instrument: a global zone with pan, then a sample zone. Preset: its first zone plays the instrument.
  b.insts[0].zones.insert(b.insts[0].zones.begin(), BZone{{{17, 100}}, {}});
  b.presets[0].zones.push_back({{{41, 0}, {51, 0}}, {}});
  auto sf = Load(dir, b.Build());
  const RInstData& inst = sf->AllInsts[0];
  // The first bag has no sample, so it serves as the global zone 0 itself and no empty zone is
  // added.
  ASSERT_EQ(inst.numSplits, 2);
  EXPECT_TRUE(inst.SplitIGENs[0].Gens[17].IsSet);
  EXPECT_EQ(inst.SplitIGENs[0].Sample, nullptr);
  EXPECT_EQ(inst.SplitIGENs[1].Sample, &sf->AllSamples[0]);
  const RPresetData& p = sf->AllPresets[0];
  ASSERT_EQ(p.numLayers, 3);  // two bags, zone 0 added empty
  // The preset's first bag already plays an instrument, so an empty zone goes before it and each
  // bag moves up by one: bag 0 is Layers[1].
  EXPECT_EQ(p.Layers[0].Inst, nullptr);
  EXPECT_EQ(p.Layers[0].numGens, 0);
  EXPECT_EQ(p.Layers[1].Inst, &sf->AllInsts[0]);
  EXPECT_EQ(p.Layers[2].Inst, &sf->AllInsts[0]);
  EXPECT_FALSE(p.Layers[2].Gens[51].IsSet);  // coarseTune 0 is its default
  EXPECT_EQ(p.Layers[2].numGens, 1);
  EXPECT_EQ(p.Sf2, sf.get());
}

TEST(ModelBuild, PresetGeneratorsAtTheirDefaultAreDropped) {
  test::TempDir dir;
  Sf2Builder b = Sf2Builder::Simple();
  // Each entry is a generator and its amount. Generators 8 and 51 hold their defaults, 17 comes
  // twice and 99 is beyond the known generators. The instrument link 41 is kept although its value
  // is 0, because there 0 is an index and not a default.
  b.presets[0].zones[0].gens = {{8, 13508}, {51, 0}, {17, 50}, {17, 60}, {99, 5}, {41, 0}};
  auto sf = Load(dir, b.Build());
  const RPresetLayersData& z = sf->AllPresets[0].Layers[1];
  EXPECT_FALSE(z.Gens[8].IsSet);
  EXPECT_FALSE(z.Gens[51].IsSet);
  EXPECT_EQ(z.Gens[17].Value, 60);  // a repeated generator overwrites
  EXPECT_EQ(z.numGens, 2);          // pan and instrument
}

TEST(ModelBuild, InstrumentRangesAndDroppedGenerators) {
  test::TempDir dir;
  Sf2Builder b = Sf2Builder::Simple();
  // The upper key 200 is cut to 127. The full velocity range 0 to 127 and the loop offset 0 are
  // defaults and go, as does the unknown generator 70.
  b.insts[0].zones = {{{Range(43, 36, 200), Range(44, 0, 127), {2, 0}, {3, 5}, {70, 1}, {53, 0}}, {}},
                      {{Range(43, 0, 127), {53, 7}}, {}}};
  auto sf = Load(dir, b.Build());
  const auto& zones = sf->AllInsts[0].SplitIGENs;
  ASSERT_EQ(zones.size(), 3u);  // first zone has a sample: zone 0 is added
  const RInstGenList& z1 = zones[1];
  EXPECT_EQ(z1.KeyLo, 36);
  EXPECT_EQ(z1.KeyHi, 127);
  // The stored range is rewritten with the cut value, low key in the low byte: 36 + 127 * 256 =
  // 32548.
  EXPECT_EQ(z1.Gens[43].Value, 36 | 127 << 8);
  EXPECT_FALSE(z1.Gens[44].IsSet);
  EXPECT_FALSE(z1.Gens[2].IsSet);
  EXPECT_EQ(z1.Gens[3].Value, 5);
  EXPECT_EQ(z1.numGens, 3);  // keyRange, loop offset, sampleID
  const RInstGenList& z2 = zones[2];
  EXPECT_EQ(z2.KeyLo, 0);
  EXPECT_EQ(z2.KeyHi, 127);
  // A full key range is dropped as a generator, while KeyLo and KeyHi still give 0 and 127.
  EXPECT_FALSE(z2.Gens[43].IsSet);
  EXPECT_EQ(z2.Sample, nullptr);  // sample 7 does not exist
  EXPECT_FALSE(z2.Gens[53].IsSet);
}

// Values go to seconds or hertz, are rounded to three digits and converted back. For example,
// -7972 timecents are 0.010003 s, rounded to 0.0100 s, which is -7973; -12000 is 0.00097656 s,
// rounded to 0.000977 s, which is -11999. Frequency 0 is 8.1758 Hz, rounded to 8.18 Hz, which is
// 1. Values out of range end at the limit itself: -32768 gives -12000 and 9000 gives 8000.
TEST(ModelBuild, TimeAndFrequencyGeneratorsRoundToThreeDigits) {
  const struct {
    uint16_t gen;
    int16_t in, out;
  } cases[] = {{34, -7972, -7973}, {34, -12000, -11999}, {34, -32768, -12000}, {8, 1500, 1500},
               {38, 9000, 8000},   {22, 0, 1},           {36, 1200, 1200}};
  test::TempDir dir;
  Sf2Builder b = Sf2Builder::Simple();
  for (const auto& c : cases) {
    // The cast keeps the bits of a negative amount, as the file stores it in 16 bits. The sample
    // link makes this a sample zone, so it is found at index 1 behind the added zone 0.
    b.insts[0].zones[0].gens = {{c.gen, static_cast<uint16_t>(c.in)}, {53, 0}};
    auto sf = Load(dir, b.Build());
    EXPECT_EQ(sf->AllInsts[0].SplitIGENs[1].Gens[c.gen].Value, c.out) << c.gen << " " << c.in;
  }
}

TEST(ModelBuild, SampleTableChecksLinksAndLoops) {
  test::TempDir dir;
  Sf2Builder b = Sf2Builder::Simple(100);
  b.samples[0].type = 2;
  b.samples[0].link = 9;  // beyond the table
  b.samples.push_back(b.samples[0]);
  b.samples[1].type = 4;
  b.samples[1].link = 0;
  b.samples[1].loopStart = 80;
  b.samples[1].loopEnd = 20;  // start after end
  b.samples.push_back(b.samples[0]);
  b.samples[2].type = 0x8001;  // ROM
  auto sf = Load(dir, b.Build());
  ASSERT_EQ(sf->numSmpls, 3);
  const auto& s = sf->AllSamples;
  // A right-channel sample whose partner does not exist becomes mono (type 1) and has no link.
  EXPECT_EQ(s[0].SampleType, 1);
  EXPECT_EQ(s[0].SampleLink, nullptr);
  EXPECT_EQ(s[0].NumSamples, 100u);
  EXPECT_EQ(s[0].Startloop, 10u);
  EXPECT_EQ(s[0].Endloop, 90u);
  EXPECT_EQ(s[1].SampleType, 4);
  EXPECT_EQ(s[1].SampleLink, &s[0]);
  // A loop whose start lies after its end is cleared at both ends, not swapped.
  EXPECT_EQ(s[1].Startloop, 0u);
  EXPECT_EQ(s[1].Endloop, 0u);
  // Sample 1 follows the 100 frames of sample 0 and a gap of 32 frames, at 2 bytes a frame: 264
  // bytes into the audio.
  EXPECT_EQ(s[1].FileOfs0, sf->SampleFPos + 2u * (100 + 32));
  // A ROM sample has no audio in the file, so its offset and rate are 0, while its frame count is
  // kept.
  EXPECT_EQ(s[2].FileOfs0, 0u);
  EXPECT_EQ(s[2].NumSamples, 100u);
  EXPECT_EQ(s[2].SampleRate, 0u);
}

TEST(ModelBuild, PackedLoopPointsAreTakenAsStored) {
  test::TempDir dir;
  Sf2Builder b = Sf2Builder::Simple(100);
  b.samples[0].loopStart = 70;
  b.samples[0].loopEnd = 30;
  auto sf = Load(dir, b.BuildPacked(), "p.sfvx");
  // Start after end stays as it is here, while the standard form clears such a loop.
  EXPECT_EQ(sf->AllSamples[0].Startloop, 70u);
  EXPECT_EQ(sf->AllSamples[0].Endloop, 30u);
  EXPECT_EQ(sf->AllSamples[0].NumSamples, 100u);
  EXPECT_EQ(sf->AllSamples[0].NData, 1u);
}

TEST(ModelBuild, ModulatorsDecodedDeduplicatedAndFiltered) {
  test::TempDir dir;
  Sf2Builder b = Sf2Builder::Simple();
  // In a modulator source the low 7 bits are the index, 0x80 marks a MIDI controller, 0x100 the
  // negative direction, 0x200 bipolar, and the bits from 0x400 up the curve type. So 0x0502 is
  // velocity (2), negative, concave.
  const uint16_t cc1 = 0x80 | 1, velConcaveNeg = 0x0502, velLinNeg = 0x0102;
  b.insts[0].zones[0].mods = {
      {cc1, 6, 30},                          // mod wheel to vibrato
      {velConcaveNeg, 48, 960},              // velocity to attenuation
      {cc1, 6, 40},                          // same routing: replaces the first, moves to the end
      {velLinNeg, 8, 100, 0x0D02},           // velocity to cutoff scaled by velocity again
      {0x0003, 0x8000 | 1, 10},              // linked destination: skipped
      {0x0003, 59, 10},                      // destination beyond the generators: skipped
  };
  auto sf = Load(dir, b.Build());
  const auto& mods = sf->AllInsts[0].SplitIGENs[1].CCMods;
  ASSERT_EQ(mods.size(), 3u);
  EXPECT_EQ(sf->AllInsts[0].SplitIGENs[1].numMods, 3);
  // The curve number is the source's high byte: 0x0502 gives source 2 and curve 5. This entry is
  // first because the repeated mod wheel routing gave up its place.
  EXPECT_EQ(mods[0], (TCCModulator{960, 48, 2, 5, 0, 0}));
  // A controller's source number is 128 plus the controller, so the mod wheel is 129.
  EXPECT_EQ(mods[1], (TCCModulator{40, 6, 129, 0, 0, 0}));
  // The second velocity source 0x0D02 is left out, and the modulator stays with its own amount of
  // 100.
  EXPECT_EQ(mods[2], (TCCModulator{100, 8, 2, 1, 0, 0}));
}

TEST(ModelBuild, ModulatorCurveEncodingRoundTrips) {
  // Four curve types, two directions and two polarities make the 16 curves. Source 130 is
  // controller 2, so the controller flag has to survive the round trip too.
  for (int curve = 0; curve < 16; ++curve) {
    int type = -1, direction = -1, polarity = -1;
    ModulatorCurveDetails(curve, type, direction, polarity);
    EXPECT_EQ(ModulatorCurveNumber(type, direction, polarity), curve);
    uint8_t source = 0, decoded = 0;
    DecodeModulatorOperand(EncodeModulatorOperand(130, static_cast<uint8_t>(curve)), source, decoded);
    EXPECT_EQ(source, 130);
    EXPECT_EQ(decoded, curve);
  }
  int type = 7, direction = 7, polarity = 7;
  ModulatorCurveDetails(16, type, direction, polarity);
  // Curve 16 does not exist and leaves the three outputs untouched: 3 * 7 = 21.
  EXPECT_EQ(type + direction + polarity, 21);
  // Type 4 is beyond the last type 3 and gives curve 0, whatever the direction and polarity.
  EXPECT_EQ(ModulatorCurveNumber(4, 1, 1), 0);
}

TEST(ModelBuild, BanksAboveByteRangeAndZoneNames) {
  test::TempDir dir;
  Sf2Builder b = Sf2Builder::Simple();
  // 128 << 7 is 16384, too large for a byte; the reader takes it back to bank 128.
  b.presets[0].bank = 128 << 7;  // a bank written as its MSB
  // The name fills the 20-byte field and leaves no room for a closing zero, so reading must stop
  // at the end of the field.
  b.presets[0].name = std::string("ExactlyTwentyChars!!");
  // Only the low byte of the program counts: 0x105 becomes 5.
  b.presets[0].program = 0x105;
  auto sf = Load(dir, b.Build());
  EXPECT_EQ(sf->AllPresets[0].Bank, 128);
  EXPECT_EQ(sf->AllPresets[0].Preset, 5);
  EXPECT_EQ(sf->AllPresets[0].PresetName, "ExactlyTwentyChars!!");
}

}  // namespace
}  // namespace sv
