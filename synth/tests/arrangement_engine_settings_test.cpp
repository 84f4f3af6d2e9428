/*
 * Checks the engine's share of an arrangement's settings against real files in a temporary folder:
 * which plug-in paths the policy lets through, what loading, replacing and clearing a bus's chain
 * leaves behind, and whether effect values survive a save and a read. The fixture builds the
 * folder tree and the policy each engine is given, and supplies an opener that records paths in
 * place of loading libraries. Chains, the plug-in list and the effect objects are program-wide, so
 * TearDown has to put them back before the next test runs.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "common/ini_file.h"
#include "common/number_text.h"
#include "common/testsupport/test_support.h"
#include "song/midi_io.h"
#include "synth/arrangement_engine_settings.h"
#include "synth/effects/chorus.h"
#include "synth/effects/compressor.h"
#include "synth/effects/equalizer.h"
#include "synth/effects/mverb.h"
#include "synth/vst/vst_host.h"

namespace sv {
namespace {

namespace fs = std::filesystem;

// The GUI's share kept in memory; the effect objects and plug-ins are the engine's own.
class EngineWithFakeGui : public TEngineArrangementSettings {
 public:
  using TEngineArrangementSettings::TEngineArrangementSettings;
  // Takes bus -1..15. The shift by one puts bus -1 in slot 0 and bus 15 in slot 16, which is why
  // the array holds 17 values.
  float Loudness(int bus) const override { return loudness[static_cast<size_t>(bus + 1)]; }
  void SetLoudness(int bus, float v) override { loudness[static_cast<size_t>(bus + 1)] = v; }
  TArrMasterMix MasterMix() const override { return master; }
  void SetMasterMix(const TArrMasterMix& v) override { master = v; }
  TArrStrip Strip(int) const override { return {}; }
  std::string DefaultSoundFont() const override { return {}; }
  bool MasterVstExpanded() const override { return false; }
  void SetVstExpanded(int, bool) override {}
  bool UseMidiChorus() const override { return false; }
  bool UseMidiReverb() const override { return false; }
  void SetUseMidiEffects(bool, bool) override {}
  double LyricsSync() const override { return 0; }
  void SetLyricsSync(double) override {}
  void SaveKaraokeSettings(TIniFile&) override {}
  void MasterGroupRead(int, bool) override {}
  bool AskArrangementFileName(std::string&) override { return false; }

  std::array<float, 17> loudness{};
  TArrMasterMix master;
};

class ArrangementEngine : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(dir / "vst" / "sub");
    fs::create_directories(dir / "other");
    for (const char* f : {"vst/sub/a.so", "other/b.so", "other/scanned.so"}) test::WriteWholeFile(dir / f, "x");
    // The link lies inside the allowed folder but leads to other/b.so, which the policy does not
    // cover, so a check that looked at the name alone would let it through.
    fs::create_symlink(dir / "other" / "b.so", dir / "vst" / "link.so");
    // Two separate ways in: vst admits what lies below it, while scanned.so is admitted by its own
    // path. Its neighbour other/b.so gains nothing from that.
    policy.Folders = {(dir / "vst").string() + "/"};
    policy.ScannedPlugins = {(dir / "other" / "scanned.so").string()};
  }
  void TearDown() override {
    SetUserDecimalSeparatorForTesting(0);
    for (int bus = -1; bus < kMidiChannels; ++bus) ChnlVSTEffects(bus).Clear();
    AllVSTPlugins.Clear();
    // The effect settings a test read back stay switched on otherwise, for the tests that follow.
    CreateReverbs();
    InitChorusEngines();
    InitCompressorStates();
    InitEqualizers(true);
  }
  std::string P(const char* rel) const { return (dir / rel).string(); }

  // Counts the plug-ins it is asked to open; each "opens" as a plug-in without a library.
  TPluginOpener CountingOpener() {
    // The lambda writes to the fixture through this, so an engine holding the opener must not
    // outlive the test. The recorded string is the path the engine passes on, not the one the
    // arrangement named.
    return [this](const std::string& path) {
      opened.push_back(path);
      auto p = std::make_unique<TVSTPlugin>();
      p->FVSTFileName = path;
      return p;
    };
  }

  test::TempDir dir;
  TVstLoadPolicy policy;
  std::vector<std::string> opened;
};

TEST_F(ArrangementEngine, OnlyPluginsInTheFoldersOrTheScanListAreAllowed) {
  struct Case {
    std::string name;
    bool allowed;
  };
  const Case cases[] = {
      {P("vst/sub/a.so"), true},
      {P("other/scanned.so"), true},
      {P("other/b.so"), false},
      {P("vst/link.so"), false},              // a link out of the folder counts where it points
      {P("vst/../other/b.so"), false},
      {P("vst/missing.so"), false},
      {P("vst/sub"), false},                   // a folder is no plug-in
      {"vst/sub/a.so", false},                 // relative
      {"", false},
      {P("vst2/x.so"), false},                 // a sibling whose name begins with the folder's
  };
  test::WriteWholeFile(dir / "vst2.so", "x");
  // The file is made for real, so that vst2/x.so is refused for its folder and not because it is
  // missing.
  fs::create_directories(dir / "vst2");
  test::WriteWholeFile(dir / "vst2" / "x.so", "x");
  // An empty result means refused, so the verdict is read from whether the string holds anything.
  for (const Case& c : cases) EXPECT_EQ(!AllowedPluginPath(c.name, policy).empty(), c.allowed) << c.name;
  // An allowed path comes back resolved: the detour through ".." is gone, and the caller opens the
  // same file that was checked.
  EXPECT_EQ(AllowedPluginPath(P("vst/sub/../sub/a.so"), policy), fs::canonical(dir / "vst/sub/a.so").string());
}

TEST_F(ArrangementEngine, ADocumentCannotMakeTheProgramOpenOtherCode) {
  EngineWithFakeGui engine(policy, CountingOpener());
  const std::vector<TArrVstEntry> entries = {{P("vst/sub/a.so"), true, 3},
                                             {P("other/b.so"), true, 0},
                                             {P("vst/link.so"), true, 0},
                                             {"relative.so", true, 0},
                                             {P("vst/gone.so"), true, 0},
                                             {P("other/scanned.so"), false, 1}};
  const auto refused = engine.LoadVstChain(2, entries);
  // The missing vst/gone.so is in neither list: a file that is gone from an allowed folder is
  // dropped without a report. The refused ones are named as the document wrote them, not in
  // resolved form.
  EXPECT_EQ(refused, (std::vector<std::string>{P("other/b.so"), P("vst/link.so"), "relative.so"}));
  EXPECT_EQ(opened, (std::vector<std::string>{fs::canonical(dir / "vst/sub/a.so").string(),
                                              fs::canonical(dir / "other/scanned.so").string()}));
  const auto chain = ChnlVSTEffects(2).Snapshot();
  // An ASSERT, because the next lines index two entries and must not run on a shorter chain.
  ASSERT_EQ(chain.size(), 2u);
  EXPECT_TRUE(chain[0]->Enabled);
  // A plug-in saved as switched off is still opened and keeps its place in the chain; only its
  // flag differs.
  EXPECT_FALSE(chain[1]->Enabled);
  EXPECT_EQ(AllVSTPlugins.Count(), 2u);
}

// Every bus's chain, the channels' as the master's: a song's chain does not join the last one's.
TEST_F(ArrangementEngine, EachChainIsReplacedAndAFailedOpenLeftOut) {
  for (const int bus : {kArrMasterBus, 0, 15}) {
    // Counts across both loads of one bus. Call 1 opens a.so for the first chain, call 2 is a.so
    // again in the second chain and fails, and call 3 opens scanned.so. The chain therefore ends
    // with scanned.so alone, and the a.so of the first load must be gone.
    int calls = 0;
    EngineWithFakeGui engine(policy, [&](const std::string& path) -> std::unique_ptr<TVSTPlugin> {
      if (++calls == 2) return nullptr;
      auto p = std::make_unique<TVSTPlugin>();
      p->FVSTFileName = path;
      return p;
    });
    engine.LoadVstChain(bus, {{P("vst/sub/a.so"), true, 0}});
    engine.LoadVstChain(bus, {{P("vst/sub/a.so"), true, 0}, {P("other/scanned.so"), true, 0}});
    const auto chain = engine.VstChain(bus);
    ASSERT_EQ(chain.size(), 1u) << bus;
    EXPECT_EQ(chain[0].FileName, fs::canonical(dir / "other/scanned.so").string()) << bus;
    EXPECT_EQ(AllVSTPlugins.Count(), 1u) << bus;  // the replaced one is freed
    engine.ClearVstChain(bus);
    EXPECT_TRUE(engine.VstChain(bus).empty()) << bus;
    EXPECT_EQ(AllVSTPlugins.Count(), 0u) << bus;
  }
}

TEST_F(ArrangementEngine, EffectSettingsSurviveASaveAndARead) {
  // The file is written with a decimal comma in force and read back with a point, so the numbers
  // in it must not depend on the user's separator.
  SetUserDecimalSeparatorForTesting(',');
  CreateReverbs();
  InitChorusEngines();
  InitCompressorStates();
  InitEqualizers(true);
  for (int bus : {-1, 4}) Equalizers(bus).CreateBands(44100);
  EngineWithFakeGui engine(policy, CountingOpener());
  engine.SetCompressor(kArrMasterBus, {2, -24, 6, 4, 0.004f, 0.125f, true});
  engine.SetReverb(4, {2, 0.45f, true});
  engine.SetChorus(4, {0.25f, 0.5f, 1.5f, 2.25f, true});
  engine.SetEqualizer(4, {{-6, 3, 9}, true});

  TMidiIO song;
  song.numMiditracks = 1;
  song.TrackInfo[1].MidiChnl = 4;
  TrackDataRec note;
  note.Ctrl = kNoteOn;
  note.Note = 60;
  note.Chnl = 4;
  note.NLength = 96;
  song.AppendEvent(1, note);
  const std::string file = (dir / "a.svl").string();
  ASSERT_TRUE(song.SaveArr(engine, false, file));

  // Chorus, compressors and reverbs are built anew between the save and the read, so the values
  // compared below for them come from the file and not from the objects set earlier.
  InitChorusEngines();
  InitCompressorStates();
  CreateReverbs();
  SetUserDecimalSeparatorForTesting('.');
  TMidiIO back;
  ASSERT_TRUE(back.ReadArr(engine, file));
  // Compared exactly on purpose: 0.004 has no exact binary form, so the text in the file must
  // carry enough digits to give back the same float.
  EXPECT_EQ(Compressors(kArrMasterBus).Attack.load(), 0.004f);
  EXPECT_EQ(Compressors(kArrMasterBus).Release.load(), 0.125f);
  EXPECT_TRUE(Compressors(kArrMasterBus).Enabled.load());
  EXPECT_TRUE(Compressors(kArrMasterBus).Changed.load());
  EXPECT_EQ(MVerbs(4).currProgNum.load(), 2);
  EXPECT_EQ(MVerbs(4).Mix.load(), 0.45f);
  EXPECT_EQ(ChorusEngines(4).Chorus2Fq.load(), 2.25f);
  EXPECT_EQ(ChorusEngines(4).Chorus1Mix.load(), 0.25f);
  EXPECT_EQ(Equalizers(4).Gains[2].load(), 9);
  EXPECT_TRUE(Equalizers(4).Enabled.load());
}

}  // namespace
}  // namespace sv
