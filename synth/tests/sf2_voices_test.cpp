// Voices built from SoundFont presets through the library's model and zone queries.
#include <gtest/gtest.h>

#include <memory>
#include <tuple>
#include <vector>

#include "common/debug_out.h"
#include "common/testsupport/test_support.h"
#include "soundfont/sf2_riff.h"
#include "soundfont/soundfont_list.h"
#include "soundfont/tests/sf2_builder.h"
#include "synth/channel_preset_lookup.h"
#include "synth/engine.h"
#include "synth/engine_state.h"
#include "synth/note_store.h"
#include "synth/sf2_preset_zones.h"
#include "synth/tests/voice_fixture.h"
#include "synth/voice_builder.h"

namespace sv {
namespace {

using test::BGen;
using test::BMod;
using test::Range;

// Two samples split at keys 60..64 of one instrument; the instrument's global zone sets pan, a
// loop offset (which a zone never inherits) and a CC2 modulator; the preset's global zone sets
// coarse tune and its zone a key range and a CC3 modulator.
test::Sf2Builder SplitFixture() {
  test::Sf2Builder b;
  test::BSample low;
  low.name = "Low";
  for (int i = 0; i < 200; ++i) low.frames.push_back(static_cast<int16_t>(i * 100));
  low.rate = 22050;
  low.key = 48;
  low.loopStart = 20;
  low.loopEnd = 180;
  test::BSample high;
  high.name = "High";
  high.frames.assign(150, 1000);
  high.rate = 44100;
  high.key = 72;
  high.correction = 5;
  b.samples = {low, high};
  b.insts.push_back({"Split",
                     {{{{17, 200}, {2, 5}}, {BMod{0x0082, 17, 100}}},
                      {{Range(43, 0, 64), {53, 0}, {54, 1}}, {}},
                      {{Range(43, 60, 127), {53, 1}}, {}}}});
  b.presets.push_back({"Split", 3, 0, {{{{51, 2}}, {}}, {{{41, 0}, Range(43, 0, 100)}, {BMod{0x0083, 17, 50}}}}});
  return b;
}

class Sf2VoicesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::ResetEngine();
    test::WriteWholeFile(dir_ / "split.sf2", SplitFixture().Build());
    riff_ = std::make_unique<TSf2Riff>((dir_ / "split.sf2").string(), dir_.Path().string());
    ASSERT_TRUE(riff_->IsLoaded()) << riff_->ErrorText;
    ASSERT_TRUE(riff_->GetRPresetData(0, 3, preset_, false));
    note_.Ctrl = kNoteOn;
    note_.Chnl = 0;
    note_.Vel = 100;
  }
  int Build(int key) {
    note_.Note = static_cast<uint8_t>(key);
    const TSf2PresetZones zones(*preset_);
    return CreateWave(engine_, note_, true, &zones, store_);
  }
  WNoteWaveRec& Voice(int i) { return note_.ND->WTRz[static_cast<size_t>(i)]; }

  TEngine engine_;
  test::TempDir dir_;
  std::unique_ptr<TSf2Riff> riff_;
  RPresetDataPtr preset_ = nullptr;
  TNoteStore store_;
  TrackDataRec note_;
};

TEST_F(Sf2VoicesTest, ZonesOfBothLevelsMakeTheVoices) {
  ASSERT_EQ(Build(62), 2);
  const WNoteWaveRec& low = Voice(0);
  const WNoteWaveRec& high = Voice(1);
  // The samples were loaded on first use and the voices play them.
  EXPECT_EQ(low.Wave.L, riff_->AllSamples[0].Wave.load());
  EXPECT_EQ(low.Wave.Frames, 200u);
  EXPECT_EQ(low.Wave.L[199], 19900);
  EXPECT_EQ(high.Wave.L, riff_->AllSamples[1].Wave.load());
  EXPECT_EQ(high.Wave.Frames, 150u);

  EXPECT_EQ(low.WOriginKey, 48);
  EXPECT_EQ(high.WOriginKey, 72);
  EXPECT_EQ(high.WiCorrection, 5);
  EXPECT_FLOAT_EQ(low.WfSampleRate, 2.0f);
  for (const WNoteWaveRec* v : {&low, &high}) {
    EXPECT_EQ(v->WKeyShift, 2);             // preset global zone
    EXPECT_FLOAT_EQ(v->WLpan, 0.3f);       // instrument global zone
  }
  EXPECT_EQ(low.WLoopType, 1);
  EXPECT_EQ(low.WSLoop, 20);  // the global zone's loop offset is not inherited
  EXPECT_EQ(low.WELoop, 179);
  EXPECT_EQ(high.WLoopType, 0);

  // Controller modulators: the instrument's (its global zone's CC2), the three defaults, then the
  // preset zone's CC3.
  std::vector<int> sources;
  for (PCCModulator m : low.CCModulatorArr) sources.push_back(m->Source1);
  EXPECT_EQ(sources, (std::vector<int>{130, 129, 13, 14, 131}));
  EXPECT_EQ(low.CCModulatorArr.front(), &preset_->Layers[1].Inst->SplitIGENs[0].CCMods[0]);
  EXPECT_EQ(low.CCModulatorArr.back(), &preset_->Layers[1].CCMods[0]);
  // The velocity default modulator set the gain (no other attenuation in the zones).
  EXPECT_LT(low.WAttenuation0, 1.0f);
  EXPECT_GT(low.WAttenuation0, 0.0f);

  EXPECT_EQ(Build(80), 1);   // the high split only
  EXPECT_EQ(Voice(0).WOriginKey, 72);
  EXPECT_EQ(Build(110), 0);  // outside the preset zone's range
}

TEST_F(Sf2VoicesTest, ChannelPresetDecidesTheVoices) {
  note_.Note = 62;
  DebugCapture capture;
  EXPECT_EQ(CreateWave(engine_, note_, true, store_), -1);
  EXPECT_TRUE(capture.Contains("no preset 0"));
  engine_.SoundFonts.ChnlPresets[0] = preset_;
  EXPECT_EQ(CreateWave(engine_, note_, true, store_), 2);
  note_.Chnl = 16;
  EXPECT_EQ(CreateWave(engine_, note_, true, store_), -1);
}

// Counts that claim more zones than the arrays hold, and a sample outside any SoundFont.
TEST(Sf2PresetZones, InconsistentModelsStayInBounds) {
  test::EnsureTables();
  RSampleData stray;
  stray.NumSamples = 100;
  stray.SampleRate = 44100;
  stray.SampleType = 1;
  RInstData inst;
  inst.numSplits = 9;
  inst.SplitIGENs.resize(2);
  inst.SplitIGENs[1].Sample = &stray;
  RPresetData preset;
  preset.numLayers = 5;
  preset.Layers.resize(2);
  preset.Layers[1].Inst = &inst;

  const TSf2PresetZones zones(preset);
  EXPECT_EQ(zones.NumLayers(), 2);
  EXPECT_EQ(zones.NumSplits(1), 2);
  EXPECT_EQ(zones.NumSplits(7), 0);
  EXPECT_FALSE(zones.SplitGens(1, 7)[kGenKeyRange].IsSet);
  TVoiceSample sample;
  EXPECT_FALSE(zones.SplitSample(1, 7, true, sample));
  ASSERT_TRUE(zones.SplitSample(1, 1, true, sample));
  EXPECT_EQ(sample.Data, nullptr);  // no SoundFont to load it from

  TEngine engine;
  TNoteStore store;
  TrackDataRec note;
  note.Ctrl = kNoteOn;
  note.Chnl = 0;
  note.Note = 60;
  note.Vel = 100;
  EXPECT_EQ(CreateWave(engine, note, true, &zones, store), 0);
  ASSERT_EQ(CreateWave(engine, note, false, &zones, store), 1);
  EXPECT_EQ(note.ND->WTRz[0].Wave.L, nullptr);
  EXPECT_EQ(note.ND->WTRz[0].Wave.Frames, 0u);

  const RPresetData empty;
  const TSf2PresetZones none(empty);
  EXPECT_EQ(CreateWave(engine, note, true, &none, store), 0);
}

TEST_F(Sf2VoicesTest, ChannelLookupFindsThePresetAndItsName) {
  TChannelPresetLookup lookup(engine_.SoundFonts);
  engine_.SoundFonts.ChnlSF2[2] = riff_.get();
  RPresetDataPtr found = lookup.LookupChannelPreset(2, 0, 3, false);
  EXPECT_EQ(found, preset_);
  EXPECT_EQ(lookup.PresetName(found), "Split");
  EXPECT_EQ(lookup.PresetName(nullptr), "");
  EXPECT_EQ(lookup.LookupChannelPreset(2, 0, 4, false), nullptr);
  // Numbers outside their byte find nothing rather than wrapping onto program 3 or channel 2.
  for (const auto& [ch, bank, prog] : {std::tuple{2, 0, 259}, {2, 256, 3}, {18, 0, 3}, {-1, 0, 3}, {2, -1, 3}})
    EXPECT_EQ(lookup.LookupChannelPreset(ch, bank, prog, false), nullptr) << ch << " " << bank << " " << prog;
}

}  // namespace
}  // namespace sv
