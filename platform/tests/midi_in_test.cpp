/*
 * Exercises MIDI input at three levels: a fake device driven by Inject, the conversion of ALSA
 * sequencer events to short messages, and the real ALSA input fed by a client made here. A message
 * is packed into 32 bits with the status byte lowest, then the first and the second data byte. Of
 * the two ALSA tests one needs a sequencer and the other its absence, so one of them is skipped on
 * a given machine.
 */
#include "platform/midi_in.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>

#include "common/debug_out.h"
#include "common/testsupport/test_support.h"
#include "platform/alsa_log.h"
#include "platform/seq_event.h"

namespace sv {
namespace {

using namespace std::chrono_literals;

struct Received {
  uint32_t message, timeMs;
  // Lets whole vectors be compared, so that number, order and times of the messages are checked at
  // once.
  bool operator==(const Received&) const = default;
};

TEST(FakeMidiIn, DeliversOnlyBetweenStartAndStop) {
  FakeMidiIn in;
  std::vector<Received> got;
  EXPECT_FALSE(in.Inject(0x90, 60, 100));
  EXPECT_EQ(in.Start(), kMidiInvalidHandle);
  EXPECT_EQ(in.Open(1, nullptr), kMidiBadDeviceId);
  // The failure applies to one Open only: the next valid one below succeeds.
  in.FailNextOpen(kMidiAllocated);
  EXPECT_EQ(in.Open(0, nullptr), kMidiAllocated);

  ASSERT_EQ(in.Open(0, [&](uint32_t m, uint32_t t) { got.push_back({m, t}); }), kMidiOk);
  EXPECT_EQ(in.Open(0, nullptr), kMidiAllocated) << "already open";
  EXPECT_FALSE(in.Inject(0x90, 60, 100)) << "not started";
  ASSERT_EQ(in.Start(), kMidiOk);
  EXPECT_TRUE(in.Inject(0x93, 60, 100, 5));
  EXPECT_TRUE(in.Inject(0xE0, 0x00, 0x40, 7));
  ASSERT_EQ(in.Stop(), kMidiOk);
  EXPECT_FALSE(in.Inject(0x80, 60, 0));
  ASSERT_EQ(in.Close(), kMidiOk);
  EXPECT_EQ(in.Close(), kMidiInvalidHandle);
  // 0x93 with 60 (0x3C) and 100 (0x64) packs to 0x643C93. The injections refused before Start and
  // after Stop must leave no entry.
  EXPECT_EQ(got, (std::vector<Received>{{0x643C93, 5}, {0x4000E0, 7}}));
}

// The parameters are wider than the fields so that cases can go out of range; values up to 255
// survive the cast, so a velocity of 200 reaches the conversion as 200.
snd_seq_event_t NoteEvent(snd_seq_event_type_t type, unsigned channel, unsigned note, unsigned velocity) {
  snd_seq_event_t e{};
  e.type = type;
  e.data.note.channel = static_cast<unsigned char>(channel);
  e.data.note.note = static_cast<unsigned char>(note);
  e.data.note.velocity = static_cast<unsigned char>(velocity);
  return e;
}

// Program change, channel pressure and pitch bend carry their data in value and leave param at 0;
// for a controller, param is its number.
snd_seq_event_t ControlEvent(snd_seq_event_type_t type, unsigned channel, unsigned param, int value) {
  snd_seq_event_t e{};
  e.type = type;
  e.data.control.channel = static_cast<unsigned char>(channel);
  e.data.control.param = param;
  e.data.control.value = value;
  return e;
}

TEST(SeqEvents, BecomeShortMessages) {
  struct Case {
    const char* name;
    snd_seq_event_t event;
    bool taken;
    uint32_t message;
  };
  // Pitch bend is signed in ALSA and is shifted by 8192 into 14 bits, low seven bits first: 0
  // becomes 0x2000, so the data bytes are 0x00 and 0x40. A channel out of range is masked (17 & 15
  // = 1, status 0x91), whereas data out of range rejects the event.
  const std::vector<Case> cases = {
      {"note on", NoteEvent(SND_SEQ_EVENT_NOTEON, 3, 60, 100), true, 0x643C93},
      {"note on velocity 0 stays a note on", NoteEvent(SND_SEQ_EVENT_NOTEON, 0, 0, 0), true, 0x000090},
      {"note off", NoteEvent(SND_SEQ_EVENT_NOTEOFF, 15, 127, 64), true, 0x407F8F},
      {"key pressure", NoteEvent(SND_SEQ_EVENT_KEYPRESS, 1, 61, 20), true, 0x143DA1},
      {"controller", ControlEvent(SND_SEQ_EVENT_CONTROLLER, 9, 7, 127), true, 0x7F07B9},
      {"program", ControlEvent(SND_SEQ_EVENT_PGMCHANGE, 2, 0, 5), true, 0x0005C2},
      {"channel pressure", ControlEvent(SND_SEQ_EVENT_CHANPRESS, 4, 0, 90), true, 0x005AD4},
      {"pitch bend centre", ControlEvent(SND_SEQ_EVENT_PITCHBEND, 0, 0, 0), true, 0x4000E0},
      {"pitch bend lowest", ControlEvent(SND_SEQ_EVENT_PITCHBEND, 0, 0, -8192), true, 0x0000E0},
      {"pitch bend highest", ControlEvent(SND_SEQ_EVENT_PITCHBEND, 0, 0, 8191), true, 0x7F7FE0},
      {"channel beyond 15 is masked", NoteEvent(SND_SEQ_EVENT_NOTEON, 17, 60, 1), true, 0x013C91},
      {"velocity beyond 127", NoteEvent(SND_SEQ_EVENT_NOTEON, 0, 60, 200), false, 0},
      {"key beyond 127", NoteEvent(SND_SEQ_EVENT_NOTEOFF, 0, 128, 0), false, 0},
      {"controller number beyond 127", ControlEvent(SND_SEQ_EVENT_CONTROLLER, 0, 300, 1), false, 0},
      {"negative controller value", ControlEvent(SND_SEQ_EVENT_CONTROLLER, 0, 1, -1), false, 0},
      {"program beyond 127", ControlEvent(SND_SEQ_EVENT_PGMCHANGE, 0, 0, 128), false, 0},
      {"pitch bend beyond range", ControlEvent(SND_SEQ_EVENT_PITCHBEND, 0, 0, 8192), false, 0},
      {"system exclusive", ControlEvent(SND_SEQ_EVENT_SYSEX, 0, 0, 0), false, 0},
      {"clock", ControlEvent(SND_SEQ_EVENT_CLOCK, 0, 0, 0), false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The rejected cases expect 0, so an event that is not taken must not leave a partial message
    // here.
    uint32_t message = 0;
    EXPECT_EQ(SeqEventToShortMessage(c.event, message), c.taken);
    EXPECT_EQ(message, c.message);
  }
}

// A client of the test's own that plays the part of a keyboard.
class SeqSourceClient {
 public:
  // A failed open leaves seq_ null and port_ at -1. Ok() reports that, and the tests use it to
  // find out whether there is a sequencer.
  SeqSourceClient() {
    RouteAlsaErrorsToDebugOutput();
    if (snd_seq_open(&seq_, "default", SND_SEQ_OPEN_OUTPUT, 0) < 0) {
      seq_ = nullptr;
      return;
    }
    snd_seq_set_client_name(seq_, "svtest keyboard");
    // The two capabilities let other clients subscribe to this port, which is how the input under
    // test gets its events.
    port_ = snd_seq_create_simple_port(seq_, "svtest keys", SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_SUBS_READ,
                                       SND_SEQ_PORT_TYPE_MIDI_GENERIC);
  }
  ~SeqSourceClient() {
    if (seq_ != nullptr) snd_seq_close(seq_);
  }
  bool Ok() const { return seq_ != nullptr && port_ >= 0; }
  // Works on a copy of the event, so the addressing does not touch the caller's. It goes to the
  // subscribers of the port, past any queue and without an output buffer that would need draining.
  void Send(snd_seq_event_t e) {
    snd_seq_ev_set_source(&e, port_);
    snd_seq_ev_set_subs(&e);
    snd_seq_ev_set_direct(&e);
    snd_seq_event_output_direct(seq_, &e);
  }

 private:
  snd_seq_t* seq_ = nullptr;
  int port_ = -1;
};

TEST(AlsaMidiIn, ReadsFromASequencerSource) {
  SeqSourceClient keyboard;
  if (!keyboard.Ok()) GTEST_SKIP() << "no ALSA sequencer on this machine";
  const std::vector<std::string> names = MidiInDeviceNames();
  // Devices are found by port name; the position in the list is the id that Open takes.
  const auto it = std::find(names.begin(), names.end(), "svtest keys");
  ASSERT_NE(it, names.end());

  // The reader stays in its second call until the test lets it go, so that what the test sends
  // meanwhile is read, in order, after the stop.
  std::mutex mutex;
  std::condition_variable changed;
  std::vector<uint32_t> got;
  bool holdReader = true;
  auto in = CreateAlsaMidiIn();
  EXPECT_EQ(in->Open(static_cast<int>(names.size()) + 5, nullptr), kMidiBadDeviceId);
  ASSERT_EQ(in->Open(static_cast<int>(it - names.begin()),
                     [&](uint32_t m, uint32_t) {
                       std::unique_lock lock(mutex);
                       got.push_back(m);
                       changed.notify_all();
                       // Waiting releases the mutex, so the test thread can look at got while the
                       // reader is held here. The time-out keeps a failed test from blocking the
                       // reader for good.
                       if (got.size() == 2) changed.wait_for(lock, test::kWaitTimeout, [&] { return !holdReader; });
                     }),
            kMidiOk);
  ASSERT_EQ(in->Start(), kMidiOk);
  keyboard.Send(NoteEvent(SND_SEQ_EVENT_NOTEON, 2, 60, 100));
  keyboard.Send(ControlEvent(SND_SEQ_EVENT_PITCHBEND, 2, 0, 0));
  {
    std::unique_lock lock(mutex);
    ASSERT_TRUE(changed.wait_for(lock, test::kWaitTimeout, [&] { return got.size() >= 2; }));
  }
  EXPECT_EQ(in->Stop(), kMidiOk);
  keyboard.Send(NoteEvent(SND_SEQ_EVENT_NOTEON, 0, 10, 10));  // after Stop: not delivered
  {
    // The flag changes under the mutex, so the reader cannot test it and fall asleep between the
    // change and the notification.
    std::lock_guard lock(mutex);
    holdReader = false;
  }
  changed.notify_all();
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(in->Close(), kMidiOk);
  EXPECT_LT(std::chrono::steady_clock::now() - start, 2s) << "the reader wakes for the close";
  // The note sent after Stop would show up as a third entry, 0x0A0A90.
  EXPECT_EQ(got, (std::vector<uint32_t>{0x643C92, 0x4000E2}));
}

TEST(AlsaMidiIn, WithoutASequencerOpenFails) {
  SeqSourceClient probe;
  if (probe.Ok()) GTEST_SKIP() << "an ALSA sequencer is present";
  DebugCapture capture;
  EXPECT_TRUE(MidiInDeviceNames().empty());
  EXPECT_EQ(CreateAlsaMidiIn()->Open(0, nullptr), kMidiNoDriver);
  EXPECT_TRUE(capture.Contains("ALSA sequencer"));
}

}  // namespace
}  // namespace sv
