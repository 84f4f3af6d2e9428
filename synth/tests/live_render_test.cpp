// Live input: the callback's rules, the event ring, the order of a batch and the WASAPI fill.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/midi_in.h"
#include "synth/controllers.h"
#include "synth/engine_state.h"
#include "synth/live_render.h"

namespace sv {
namespace {

struct ProgramHost : ILiveHost {
  std::vector<std::pair<int, int>> changes;
  void LiveProgramChange(int chnl, int program) override { changes.emplace_back(chnl, program); }
};

class LiveInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (auto& m : ChnlMuted) m = false;
    for (auto& b : ChnlBank) b = 0;
    ChnlBank[kDrumChannel] = 128;
  }
  void TearDown() override { SetUp(); }
  std::optional<TMidiEvent> Classify(uint8_t status, uint8_t d1, uint8_t d2, bool chnl1Only = false) {
    TLiveEventRing ring;
    LiveMidiInMessage(PackShortMessage(status, d1, d2), 77, TLiveInputOptions{chnl1Only}, ring, &host_);
    std::vector<TMidiEvent> batch;
    ring.TakeAll(batch);
    EXPECT_LE(batch.size(), 1u);
    if (batch.empty()) return std::nullopt;
    return batch[0];
  }
  ProgramHost host_;
};

TEST_F(LiveInputTest, ClassifiesShortMessages) {
  ChnlMuted[5] = true;
  struct Case {
    const char* what;
    uint8_t status, d1, d2;
    bool chnl1Only;
    int ctrl;  // -1: nothing queued
    uint8_t chnl, note, vel;
  } cases[] = {
      {"note on", 0x93, 60, 100, false, 144, 3, 60, 100},
      {"velocity 0 is a note off", 0x90, 60, 0, false, 128, 0, 60, 3},
      {"note off", 0x81, 61, 64, false, 128, 1, 61, 3},
      {"key 0", 0x90, 0, 100, false, -1, 0, 0, 0},
      {"key 127", 0x90, 127, 100, false, -1, 0, 0, 0},
      {"muted channel", 0x95, 60, 100, false, -1, 0, 0, 0},
      {"muted channel's note off", 0x85, 60, 0, false, 128, 5, 60, 3},
      {"channel 2 with channel 1 only", 0x91, 60, 100, true, -1, 0, 0, 0},
      {"channel 1 with channel 1 only", 0x90, 60, 100, true, 144, 0, 60, 100},
      {"key pressure", 0xA2, 64, 90, false, 160, 2, 64, 90},
      {"controller", 0xB4, 7, 100, false, 176, 4, 7, 100},
      {"pitch bend", 0xE1, 0x11, 0x40, false, 224, 1, 0x11, 0x40},
      {"channel pressure", 0xD0, 90, 0, false, -1, 0, 0, 0},
      {"system message", 0xF8, 0, 0, false, -1, 0, 0, 0},
      {"data bytes masked to 7 bits", 0x90, 0xC0, 0xFF, false, 144, 0, 0x40, 0x7F},
      {"key 127 hidden in the top bit", 0x90, 0xFF, 100, false, -1, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::optional<TMidiEvent> e = Classify(c.status, c.d1, c.d2, c.chnl1Only);
    if (c.ctrl < 0) {
      EXPECT_FALSE(e.has_value());
      continue;
    }
    ASSERT_TRUE(e.has_value());
    EXPECT_EQ(e->Ctrl, c.ctrl);
    EXPECT_EQ(e->Chnl, c.chnl);
    EXPECT_EQ(e->Note, c.note);
    EXPECT_EQ(e->Vel, c.vel);
    EXPECT_EQ(e->xClockTime, 77);
  }
}

TEST_F(LiveInputTest, BankSelectActsAtOnceExceptOnTheDrumChannel) {
  EXPECT_FALSE(Classify(0xB2, 0, 5).has_value());
  EXPECT_EQ(ChnlBank[2], 5);
  EXPECT_FALSE(Classify(0xB9, 0, 5).has_value());
  EXPECT_EQ(ChnlBank[kDrumChannel], 128);
  EXPECT_FALSE(Classify(0xB3, 0, 8, true).has_value());  // channel 4 with channel 1 only
  EXPECT_EQ(ChnlBank[3], 0);
}

TEST_F(LiveInputTest, ProgramChangeGoesToTheHost) {
  EXPECT_FALSE(Classify(0xC4, 0x99, 0).has_value());
  EXPECT_FALSE(Classify(0xC1, 3, 0, true).has_value());
  EXPECT_EQ(host_.changes, (std::vector<std::pair<int, int>>{{4, 0x19}}));
}

TEST(LiveEventRing, DropsWhatFindsItFull) {
  auto ring = std::make_unique<TLiveEventRing>();
  for (int i = 0; i < kLiveEventSlots; ++i) ASSERT_TRUE(ring->Push(TMidiEvent{0, 144, 60, 1, i}));
  EXPECT_FALSE(ring->Push(TMidiEvent{0, 144, 61, 1, -1}));
  EXPECT_EQ(ring->Count(), kLiveEventSlots);
  std::vector<TMidiEvent> batch;
  EXPECT_EQ(ring->TakeAll(batch), kLiveEventSlots);
  EXPECT_EQ(batch.back().xClockTime, kLiveEventSlots - 1);
  EXPECT_EQ(ring->Count(), 0);
  // The ring wraps: the next event comes back alone.
  ASSERT_TRUE(ring->Push(TMidiEvent{2, 128, 62, 3, 5}));
  EXPECT_EQ(ring->TakeAll(batch), 1);
  EXPECT_EQ(batch[0].Chnl, 2);
}

struct RecordingSink : ILiveEventSink {
  std::vector<std::string> calls;
  void Add(std::string s) { calls.push_back(std::move(s)); }
  void ResetControllers(int c) override { Add("reset " + std::to_string(c)); }
  void NoteOff(int c, int k) override { Add("off " + std::to_string(c) + " " + std::to_string(k)); }
  void NoteOn(int c, int k, int v) override {
    Add("on " + std::to_string(c) + " " + std::to_string(k) + " " + std::to_string(v));
  }
  void KeyPressure(int c, int k, int p) override {
    Add("pressure " + std::to_string(c) + " " + std::to_string(k) + " " + std::to_string(p));
  }
  void Controller(int c, int n, int v) override {
    Add("cc " + std::to_string(c) + " " + std::to_string(n) + " " + std::to_string(v));
  }
  void PitchBend(int c, float w) override { Add("bend " + std::to_string(c) + " " + std::to_string(w)); }
};

TEST(LiveBatch, ResetAllControllersActsFirstThenTheRestInOrder) {
  std::vector<TMidiEvent> batch = {
      {1, 144, 60, 100, 0}, {1, 160, 60, 50, 1}, {1, 176, 7, 90, 2},
      {1, 176, 121, 0, 3},  {1, 224, 0, 96, 4},  {1, 128, 60, 3, 5},
  };
  RecordingSink sink;
  HandleLiveEvents(batch, sink);
  EXPECT_EQ(sink.calls, (std::vector<std::string>{"reset 1", "on 1 60 100", "pressure 1 60 50", "cc 1 7 90",
                                                  "bend 1 0.750000", "off 1 60"}));
}

struct CountingRenderer {
  std::vector<uint32_t> blocks;
  static void Render(int16_t* out, uint32_t frames, void* self) {
    auto* r = static_cast<CountingRenderer*>(self);
    r->blocks.push_back(frames);
    for (uint32_t i = 0; i < 2 * frames; ++i) out[i] = static_cast<int16_t>(r->blocks.size());
  }
};

TEST(LiveFill, WritesEveryFrameTheDeviceAsksFor) {
  std::vector<int16_t> buffer(2 * 4196, -1);
  CountingRenderer r;
  FillLiveOutput(buffer.data(), 4196, true, &CountingRenderer::Render, &r);
  EXPECT_EQ(r.blocks, (std::vector<uint32_t>{2048, 2048, 100}));
  EXPECT_EQ(buffer[0], 1);
  EXPECT_EQ(buffer[2 * 2048], 2);
  EXPECT_EQ(buffer.back(), 3);

  std::fill(buffer.begin(), buffer.end(), -1);
  FillLiveOutput(buffer.data(), 4096, false, &CountingRenderer::Render, &r);
  EXPECT_EQ(r.blocks.size(), 3u);
  EXPECT_EQ(std::count(buffer.begin(), buffer.begin() + 2 * 4096, 0), 2 * 4096);
  EXPECT_EQ(buffer[2 * 4096], -1);
}

}  // namespace
}  // namespace sv
