// The SoundFont list and the channel preset lookup over all SoundFonts.
#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

#include "common/debug_out.h"
#include "common/testsupport/test_support.h"
#include "song/midi_io.h"
#include "soundfont/soundfont_list.h"
#include "soundfont/tests/sf2_builder.h"

namespace sv {
namespace {

// Tests how a TSoundFontSet lists, opens, shares and releases SoundFonts, and how
// LookupChannelPreset chooses a preset among them. Font writes small files into the temporary
// folder, and Listed adds one to the list and loads it. The preset names carry the tag, bank and
// program, so the name a lookup returns tells which file answered. The lookup tests fill the
// channel table, the default, alternative and standard fonts or the list, then ask for a channel,
// bank and program. Objects taken from the list stay owned by the set, while several lookup tests
// keep their own fonts and lend the set plain pointers.
class SoundFontList : public ::testing::Test {
 protected:
  // A SoundFont file whose presets are the given (bank, program) pairs, named "tag b:p".
  std::string Font(const std::string& tag, std::vector<std::pair<int, int>> bp) {
    test::Sf2Builder b = test::Sf2Builder::Simple();
    b.presets.clear();
    // Each preset gets one zone whose generator 41 names instrument 0, the one from Simple, so the
    // presets differ in name and number but not in sound. An empty list of pairs gives a font
    // without presets.
    for (auto [bank, prog] : bp)
      b.presets.push_back({tag + " " + std::to_string(bank) + ":" + std::to_string(prog), static_cast<uint16_t>(prog),
                           static_cast<uint16_t>(bank), {{{{41, 0}}, {}}}});
    const std::string path = (dir_ / (tag + ".sf2")).string();
    test::WriteWholeFile(path, b.Build());
    return path;
  }
  // A font owned by the list, loaded now.
  TSf2Riff* Listed(const std::string& tag, std::vector<std::pair<int, int>> bp) {
    return set_.SF2Files.Load(set_.SF2Files.AddFileToLists(Font(tag, std::move(bp))));
  }
  // A lookup that finds nothing shows up as "-" in a failed comparison instead of dereferencing
  // null.
  static std::string Name(RPresetDataPtr p) { return p ? p->PresetName : "-"; }
  // Declared before the set, so the set and the objects it owns are destroyed before the folder
  // goes.
  test::TempDir dir_;
  TSoundFontSet set_;  // each test's own
};

TEST_F(SoundFontList, EntriesAreKeyedByPathWithoutCase) {
  PSF2Files a = set_.SF2Files.AddFileToLists("/x/Font.SF2");
  EXPECT_EQ(set_.SF2Files.AddFileToLists("/X/font.sf2"), a);
  EXPECT_EQ(a->DispName, "Font.SF2");
  // Adding a path does not open it; these files do not even exist.
  EXPECT_EQ(a->FRiff, nullptr);
  set_.SF2Files.AddFileToLists("/x/b.sf2");
  set_.SF2Files.AddFileToLists("/x/c.sf2");
  set_.RetirePath("/x/B.sf2");
  EXPECT_EQ(set_.SF2Files.Paths(), (std::vector<std::string>{"/x/Font.SF2", "/x/c.sf2"}));
}

// One object per file, however the file is named; a retired one leaves the list at once and is
// freed only when no reference, no table and no run has it any more.
TEST_F(SoundFontList, OneObjectPerFileFreedWhenTheLastUserLetsGo) {
  const std::string path = Font("own", {{0, 1}});
  const std::string link = (dir_ / "link.sf2").string();
  std::filesystem::create_symlink(path, link);
  TSoundFontRef riff = set_.Open(path);
  EXPECT_EQ(set_.Open(link), riff);
  EXPECT_EQ(set_.SF2Files.Load(set_.SF2Files.AddFileToLists(link)), riff.get());
  // The entry was added under the link's name, so finding it by the real path needs the file's
  // identity, not its name.
  EXPECT_EQ(set_.SF2Files.FindFile(path), set_.SF2Files.Find(link));
  std::weak_ptr<TSf2Riff> watch = riff;

  auto run = std::make_unique<TSoundFontSet::TRunHold>(set_.HoldForRun());
  // The channel table holds plain pointers that no reference count sees, so Collect has to look
  // through it before it frees anything.
  set_.ChnlSF2[3] = riff.get();
  set_.Retire(riff.get());
  EXPECT_EQ(set_.SF2Files.Count(), 0);
  EXPECT_EQ(set_.Find(path), nullptr);
  EXPECT_NE(set_.Open(path), riff);  // the file opens anew
  riff.reset();
  // Collect returns how many retired objects are still waiting. The test's own reference is gone
  // by now, so what keeps the object is the run and then the channel.
  EXPECT_EQ(set_.Collect(), 1u);  // a run holds the set
  run.reset();
  EXPECT_EQ(set_.Collect(), 1u);  // a channel names it
  set_.ChnlSF2[3] = nullptr;
  // Clearing the last use frees nothing by itself; the object lives until the next Collect.
  EXPECT_FALSE(watch.expired());
  EXPECT_EQ(set_.Collect(), 0u);
  EXPECT_TRUE(watch.expired());
}

// A new file may get the inode of a deleted one whose object is still open (the default plays on
// from its deleted file): it is another file, with an object of its own. Rewriting the file in
// place stands in for that reuse.
TEST_F(SoundFontList, AnotherFileInTheInodeOfAnOpenOneIsNotTakenForIt) {
  const std::string path = Font("kept", {{0, 1}});
  const TSoundFontRef kept = set_.Open(path);
  const TFileIdentity before = TFileIdentity::Of(path);
  Font("kept", {{0, 1}, {0, 2}});
  // The test means something only if the rewrite kept the inode, so this is asserted before the
  // lookups.
  ASSERT_EQ(TFileIdentity::Of(path).Inode, before.Inode);
  EXPECT_EQ(set_.Find(path), nullptr);
  const TSoundFontRef fresh = set_.Open(path);
  ASSERT_NE(fresh, kept);
  RPresetDataPtr p = nullptr;
  // Preset 0:2 exists only in the rewritten content, which proves that the new object was read
  // from the file as it is now.
  EXPECT_TRUE(fresh->GetRPresetData(0, 2, p, false));
  EXPECT_EQ(set_.Open(path), fresh);
}

TEST_F(SoundFontList, UsableLoadLeavesAFileWithoutSamplesUnloaded) {
  const std::string broken = (dir_ / "broken.sf2").string();
  test::WriteWholeFile(broken, "RIFF\4\0\0\0sfbk");
  PSF2Files bad = set_.SF2Files.AddFileToLists(broken);
  PSF2Files good = set_.SF2Files.AddFileToLists(Font("good", {{0, 1}}));
  EXPECT_EQ(set_.SF2Files.LoadUsable(bad), nullptr);
  // The failed load leaves no object behind, but the entry itself stays in the list at index 0.
  EXPECT_EQ(set_.SF2Files.Held(bad), nullptr);
  TSf2Riff* riff = set_.SF2Files.LoadUsable(good);
  ASSERT_NE(riff, nullptr);
  EXPECT_EQ(set_.SF2Files.Held(good), riff);
  EXPECT_EQ(set_.SF2Files.Entry(0), bad);
  EXPECT_EQ(set_.SF2Files.Entry(1), good);
  EXPECT_EQ(set_.SF2Files.Entry(2), nullptr);
  EXPECT_EQ(set_.SF2Files.Entry(-1), nullptr);
}

// Samples left out for the memory bound are reported per SoundFont, each once, with the bound.
TEST_F(SoundFontList, SamplesOverTheMemoryBoundAreReportedOnce) {
  const std::string path = (dir_ / "shared.sf2").string();
  // One run of 131072 16-bit frames takes 256 KiB, and 120 samples naming it come to 30 MiB when
  // each is loaded by itself, although the file stores the run once.
  test::WriteWholeFile(path, test::SharedFramesSoundFont(1u << 17, 120));
  TSf2Riff* sf = set_.SF2Files.Load(set_.SF2Files.AddFileToLists(path));
  ASSERT_NE(sf, nullptr);
  // A second font that stays within its bound must not appear in the reports, hence the single
  // report expected below.
  Listed("small", {{0, 0}})->GetRSampleDataWav(0);
  DebugCapture quiet;
  int refused = 0;
  // A null result counts as one refusal. Each sample is asked for once, so the sum is the number
  // of samples and not of attempts.
  for (uint32_t i = 0; i < sf->AllSamples.size(); ++i) refused += !sf->GetRSampleDataWav(i);
  ASSERT_GT(refused, 0);
  const auto reports = set_.TakeSampleShortfalls();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].FileName, path);
  EXPECT_EQ(reports[0].Samples, static_cast<uint32_t>(refused));
  EXPECT_EQ(reports[0].BudgetBytes, sf->SampleMemoryBudget());
  EXPECT_EQ(ShortfallText(reports[0]).rfind(std::to_string(refused) + " samples of shared.sf2 were not loaded: ", 0), 0u)
      << ShortfallText(reports[0]);
  // Taking the reports emptied them, and asking again for a sample already dealt with must not
  // bring one back.
  sf->GetRSampleDataWav(static_cast<uint32_t>(sf->AllSamples.size()) - 1);
  EXPECT_TRUE(set_.TakeSampleShortfalls().empty());
}

TEST_F(SoundFontList, DrumChannelsSearchTheDrumBank) {
  TSf2Riff* sf = Listed("ch", {{0, 0}, {128, 0}});
  for (auto& c : set_.ChnlSF2) c = sf;
  TMidiIO song;
  TPresetLookupContext ctx{&song};
  // Bank 0 is asked for, but channel 9 searches bank 128 without any flag. Channels 8 and 10 do so
  // only when the song says so; the context points to the song, so flags set later take effect.
  EXPECT_EQ(Name(LookupChannelPreset(set_, 9, 0, 0, false, ctx)), "ch 128:0");
  EXPECT_EQ(Name(LookupChannelPreset(set_, 10, 0, 0, false, ctx)), "ch 0:0");
  EXPECT_EQ(Name(LookupChannelPreset(set_, 8, 0, 0, false, ctx)), "ch 0:0");
  song.Ch10PlaysDrums = song.Ch8PlaysDrums = true;
  EXPECT_EQ(Name(LookupChannelPreset(set_, 10, 0, 0, false, ctx)), "ch 128:0");
  EXPECT_EQ(Name(LookupChannelPreset(set_, 8, 0, 0, false, ctx)), "ch 128:0");
  EXPECT_EQ(LookupChannelPreset(set_, 16, 0, 0, false, ctx), nullptr);
}

TEST_F(SoundFontList, BankZeroFallbackComesLast) {
  auto def = std::make_unique<TSf2Riff>(Font("def", {{0, 10}}));
  set_.DefaultSF2Riff = def.get();
  auto chan = std::make_unique<TSf2Riff>(Font("ch", {{0, 11}}));
  set_.ChnlSF2[0] = chan.get();
  // Neither font has 5:10, so bank 0 is tried for the same program. The channel's font has just
  // 0:11, and the default answers; below, a channel font with 0:10 goes before it.
  EXPECT_EQ(Name(LookupChannelPreset(set_, 0, 5, 10, false)), "def 0:10");
  auto chan2 = std::make_unique<TSf2Riff>(Font("ch2", {{0, 10}}));
  set_.ChnlSF2[0] = chan2.get();
  EXPECT_EQ(Name(LookupChannelPreset(set_, 0, 5, 10, false)), "ch2 0:10");
  EXPECT_EQ(LookupChannelPreset(set_, 0, 0, 99, false), nullptr);  // no fall-back for bank 0
}

TEST_F(SoundFontList, ExactKitInTheListBeatsTheClosestKit) {
  auto chan = std::make_unique<TSf2Riff>(Font("ch", {{128, 32}}));
  set_.ChnlSF2[9] = chan.get();
  set_.SF2Files.AddFileToLists(Font("broken", {}));  // no SoundFont: skipped
  // Replacing the content after the path was added works because the list has not opened the file
  // yet. The lookup meets it before the good entry and must go on past it.
  test::WriteWholeFile(dir_ / "broken.sf2", "not a SoundFont");
  const std::string listed = Font("list", {{128, 25}});
  PSF2Files entry = set_.SF2Files.AddFileToLists(listed);
  EXPECT_EQ(entry->FRiff, nullptr);
  DebugCapture cap;
  EXPECT_EQ(Name(LookupChannelPreset(set_, 9, 0, 25, false)), "list 128:25");
  EXPECT_NE(entry->FRiff, nullptr);  // loaded on the way
  EXPECT_TRUE(cap.Contains("FOUND Preset 128:25 for chnl 9 in file " + listed + "!"));
  set_.RetirePath(listed);
  // With the exact kit retired, kit 32 of the channel's font is the nearest one left to 25.
  EXPECT_EQ(Name(LookupChannelPreset(set_, 9, 0, 25, false)), "ch 128:32");
}

TEST_F(SoundFontList, DefaultAlternativeAndStandardInOrder) {
  auto a = std::make_unique<TSf2Riff>(Font("alt", {{0, 1}, {0, 2}}));
  auto s = std::make_unique<TSf2Riff>(Font("std", {{0, 1}, {0, 2}, {0, 3}, {128, 40}}));
  set_.AltGMRiff = a.get();
  set_.StdGMRiff = s.get();
  set_.DefaultSF2Riff = a.get();
  // Both fonts have 0:1 and the alternative is asked first; 0:3 is missing there and comes from
  // the standard font.
  EXPECT_EQ(Name(LookupChannelPreset(set_, 0, 0, 1, false)), "alt 0:1");
  EXPECT_EQ(Name(LookupChannelPreset(set_, 0, 0, 3, false)), "std 0:3");
  EXPECT_EQ(Name(LookupChannelPreset(set_, 9, 0, 0, false)), "std 128:40");  // closest kit of the tried ones
  // No font has bank 7, so the request falls back to 0:2, again in the alternative font first.
  EXPECT_EQ(Name(LookupChannelPreset(set_, 0, 7, 2, false)), "alt 0:2");
}

// Stands in for the user's choice: it returns a prepared answer, null meaning cancelled, and keeps
// the number of calls and the last bank and program asked for.
struct FakePicker : IPresetPicker {
  RPresetDataPtr answer = nullptr;
  int calls = 0, bank = -1, prog = -1;
  RPresetDataPtr PickPreset(TSf2Riff*, int, int b, int p) override {
    ++calls;
    bank = b;
    prog = p;
    return answer;
  }
};

TEST_F(SoundFontList, PickerChoiceUpdatesTheSongsProgramList) {
  auto def = std::make_unique<TSf2Riff>(Font("def", {{0, 4}, {0, 9}}));
  set_.DefaultSF2Riff = def.get();
  TMidiIO song;
  song.ChnlProgs[9] = {{0, 3, 0, nullptr}, {0, 7, 100, nullptr}};
  FakePicker picker;
  picker.answer = &def->AllPresets[1];
  TPresetLookupContext ctx{&song, false, &picker};
  EXPECT_EQ(LookupChannelPreset(set_, 9, 0, 7, true, ctx), &def->AllPresets[1]);
  EXPECT_EQ(picker.bank, 0);  // the requested bank, before the drum channel's 128
  // The entry whose program was the requested 7 takes the chosen preset's program 9 and its
  // pointer; the entry with program 3 is left alone.
  EXPECT_EQ(song.ChnlProgs[9][1].Prst, 9);
  EXPECT_EQ(song.ChnlProgs[9][1].P, &def->AllPresets[1]);
  EXPECT_EQ(song.ChnlProgs[9][0].P, nullptr);
  ctx.LiveMode = true;
  song.ChnlProgs[9][0].P = nullptr;
  EXPECT_EQ(LookupChannelPreset(set_, 9, 0, 3, true, ctx), &def->AllPresets[1]);
  EXPECT_EQ(song.ChnlProgs[9][0].P, nullptr);  // live mode: the caller makes the choice current
  picker.answer = nullptr;                     // cancelled: the chain goes on
  EXPECT_EQ(Name(LookupChannelPreset(set_, 0, 0, 4, true, ctx)), "def 0:4");
  EXPECT_EQ(LookupChannelPreset(set_, 0, 0, 4, false, ctx)->PresetName, "def 0:4");
  // The three lookups with the fifth argument true asked the picker; the last one passed false and
  // went straight to the fonts.
  EXPECT_EQ(picker.calls, 3);
}

TEST_F(SoundFontList, LazyLoadsAndListChangesAreSerialized) {
  std::vector<std::string> fonts;
  for (int i = 0; i < 8; ++i) fonts.push_back(Font("f" + std::to_string(i), {{0, i}}));
  // This thread loads fonts on demand while the main thread adds and retires them. The results go
  // unchecked, since a font may be out of the list at that moment.
  std::thread render([&] {
    for (int round = 0; round < 50; ++round)
      for (int i = 0; i < 8; ++i) LookupChannelPreset(set_, 0, 0, static_cast<uint8_t>(i), false);
  });
  for (int round = 0; round < 50; ++round) {
    for (const std::string& f : fonts) set_.SF2Files.AddFileToLists(f);
    set_.RetirePath(fonts[static_cast<size_t>(round % 8)]);
  }
  render.join();
  // Adding a listed path again changes nothing, so each round fills the list to eight and then
  // retires one. The last round, 49, retires f1 and leaves seven; the join comes first so that no
  // lookup is still running.
  EXPECT_EQ(set_.SF2Files.Count(), 7);
}

}  // namespace
}  // namespace sv
