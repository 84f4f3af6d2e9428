// The mute and solo rule of the channel controls, on the channels that have a strip.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "synth/engine.h"

namespace sv {
namespace {

// Channels 0..5 as letters: "-" sounds, "M" muted, "S" the solo, "X" a muted solo, "." no strip.
std::string Mutes(const TChannelControls& c, TChannelSet strips) {
  std::string s;
  for (int ch = 0; ch < 6; ++ch)
    s += !strips[ch] ? '.' : c.SoloChnl == ch ? (c.ChnlMuted[ch] ? 'X' : 'S') : (c.ChnlMuted[ch] ? 'M' : '-');
  return s;
}

TEST(MuteSoloRule, SoloMutesTheOtherStripsAndItsEndUnmutesThemButChannelFour) {
  TEngine engine;
  const TChannelSet strips("011111");  // channels 0..4; channel 5 has no strip
  engine.ChnlMuted[5] = true;
  engine.ChnlMuted[1] = true;
  engine.SetSolo(1, true, strips, true);
  EXPECT_EQ(Mutes(engine, strips), "MSMMM.");
  EXPECT_TRUE(engine.ChnlMuted[5]);  // channels without a strip keep their mute
  engine.SetSolo(2, true, strips, true);
  EXPECT_EQ(Mutes(engine, strips), "MMSMM.");
  engine.SetSolo(2, false, strips, true);
  EXPECT_EQ(Mutes(engine, strips), "---M-.");  // channel index 3 stays muted
  engine.SetMute(2, true);
  engine.SetSolo(2, false, strips, false);
  EXPECT_EQ(Mutes(engine, strips), "--M--.");  // the channel keeps its own mute
}

TEST(MuteSoloRule, UnmutingEndsASoloAndTheOthersStayMuted) {
  TEngine engine;
  const TChannelSet strips("1111");
  engine.SetSolo(0, true, strips, false);
  EXPECT_EQ(engine.SetMute(2, true), -1);  // muting ends nothing
  EXPECT_EQ(engine.SoloChnl, 0);
  EXPECT_EQ(engine.SetMute(1, false), 0);
  EXPECT_EQ(Mutes(engine, strips), "--MM..");
  EXPECT_EQ(engine.SetMute(3, false), -1);  // no solo left to end
}

TEST(MuteSoloRule, UnmuteAllClearsTheSoloAndKeepsChannelFourWhenAsked) {
  TEngine engine;
  const TChannelSet strips("111111");
  engine.SetSolo(4, true, strips, true);
  engine.UnmuteAll(strips, true);
  EXPECT_EQ(Mutes(engine, strips), "---M--");
  engine.UnmuteAll(strips, false);
  EXPECT_EQ(Mutes(engine, strips), "------");
}

// Records the channels the engine names as the observer's calls come.
struct TMuteLog : IEngineObserver {
  std::string Told;
  void MuteChanged(int chnl) override { Told += static_cast<char>('0' + chnl); }
  void PresetChanged(int) override {}
  void SoundFontChanged(int) override {}
  void TransportChanged() override {}
};

TEST(MuteSoloRule, TheObserverIsToldEveryChannelWhoseMuteOrSoloWasSet) {
  TEngine engine;
  TMuteLog log;
  engine.SetObserver(&log);
  const TChannelSet strips("1011");  // channels 0, 1 and 3
  const struct {
    const char* what;
    std::function<void()> change;
    const char* told;
  } cases[] = {
      {"a solo: the strips and the soloed channel", [&] { engine.SetSolo(2, true, strips, false); }, "0123"},
      {"unmuting ends the solo of channel 2", [&] { engine.SetMute(0, false); }, "02"},
      {"muting", [&] { engine.SetMute(5, true); }, "5"},
      {"the next solo names the last", [&] { engine.SetSolo(1, true, strips, false); }, "013"},
      {"unmute all: the strips and the ended solo", [&] { engine.UnmuteAll(strips, false); }, "013"},
      {"a mute outside the rule", [&] { engine.SetChannelMuted(3, true); }, "3"},
      {"the solo set alone, and cleared", [&] { engine.SetSoloChannel(4); engine.SetSoloChannel(-1); }, "44"},
      {"a channel outside 0..15", [&] { engine.SetMute(16, true); engine.SetChannelMuted(-1, true); }, ""},
  };
  for (const auto& c : cases) {
    log.Told.clear();
    c.change();
    EXPECT_EQ(log.Told, c.told) << c.what;
  }
  engine.SetObserver(nullptr);
}

TEST(MuteSoloRule, TheMixerHearsStripChannelsThatAreNotMuted) {
  TEngine engine;
  engine.ChnlMuted[1] = true;
  engine.ChnlStrips[2].Present = false;
  EXPECT_TRUE(engine.ChannelAudible(0));
  EXPECT_FALSE(engine.ChannelAudible(1));
  EXPECT_FALSE(engine.ChannelAudible(2));
  EXPECT_FALSE(engine.ChannelAudible(16));
}

}  // namespace
}  // namespace sv
