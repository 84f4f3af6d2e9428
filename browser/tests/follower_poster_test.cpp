// The follower's hand-overs reach the displays and the message bus on the GUI thread, in order,
// and those of an older epoch are dropped when they arrive.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <thread>
#include <vector>

#include "browser/follower_poster.h"
#include "program/message_bus.h"

namespace sv {
namespace {

// Holds plain vectors without a lock: the calls should all come on the GUI thread, which is also
// the one that reads them. SetProgress notes its thread so that the first test can prove it.
struct TDisplays : IFollowerDisplays {
  std::vector<float> progress;
  std::vector<int> progs, tempos;
  std::vector<std::thread::id> threads;
  void SetProgress(float tick) override {
    progress.push_back(tick);
    threads.push_back(std::this_thread::get_id());
  }
  void ShowMidiProg(int channel) override { progs.push_back(channel); }
  void ShowMidiTempo(int tempo) override { tempos.push_back(tempo); }
};

class FollowerPosterTest : public ::testing::Test {
 protected:
  FollowerPosterTest() : poster(displays, bus) {
    QObject::connect(&bus, &TMessageBus::lyricIndex, [this](int i) { lyrics.push_back(i); });
    QObject::connect(&bus, &TMessageBus::midiChord, [this](int i) { chords.push_back(i); });
    QObject::connect(&bus, &TMessageBus::beat, [this] { ++beats; });
  }
  static void SetUpTestSuite() {
    static int argc = 1;
    // QCoreApplication keeps references to argc and argv for as long as it lives, so they are
    // static and not locals.
    static char name[] = "browser_tests";
    static char* argv[] = {name, nullptr};
    if (QCoreApplication::instance() == nullptr) new QCoreApplication(argc, argv);
  }
  static void Deliver() { QCoreApplication::processEvents(); }

  // The poster is built from displays and bus, so both must stay declared before it: members are
  // constructed in this order and destroyed in reverse.
  TDisplays displays;
  TMessageBus bus;
  TFollowerPoster poster;
  std::vector<int> lyrics, chords;
  int beats = 0;
};

TEST_F(FollowerPosterTest, EveryHandOverArrivesQueuedOnTheGuiThread) {
  const uint64_t epoch = NewFollowerEpoch();
  poster.NewEpoch(epoch);
  std::thread follower([&] {
    poster.Progress(10, epoch);
    poster.MidiProg(3, epoch);
    poster.MidiTempo(400000, epoch);
    poster.LyricIndex(4, epoch);
    poster.Chord(2, epoch);
    poster.Beat(epoch);
    poster.Progress(20, epoch);
  });
  // After the join every hand-over has been made, yet nothing may have arrived, since this thread
  // has not processed events yet.
  follower.join();
  EXPECT_TRUE(displays.progress.empty());  // the follower never waits for the GUI thread
  Deliver();
  EXPECT_EQ(displays.progress, (std::vector<float>{10, 20}));
  EXPECT_EQ(displays.threads, (std::vector<std::thread::id>(2, std::this_thread::get_id())));
  EXPECT_EQ(displays.progs, std::vector<int>{3});
  EXPECT_EQ(displays.tempos, std::vector<int>{400000});
  EXPECT_EQ(lyrics, std::vector<int>{4});
  EXPECT_EQ(chords, std::vector<int>{2});
  EXPECT_EQ(beats, 1);
}

TEST_F(FollowerPosterTest, HandOversOfAnOlderEpochAreDropped) {
  const uint64_t before = NewFollowerEpoch();
  poster.NewEpoch(before);
  poster.Progress(10, before);
  poster.LyricIndex(1, before);
  const uint64_t seek = NewFollowerEpoch();
  poster.NewEpoch(seek);
  // If this call took the poster back to the older epoch, the two hand-overs above would arrive
  // and the 30 below would be dropped.
  poster.NewEpoch(before);  // an epoch announced late changes nothing
  poster.Progress(30, seek);
  Deliver();
  EXPECT_EQ(displays.progress, std::vector<float>{30});
  EXPECT_TRUE(lyrics.empty());

  // A stop drops whatever is still queued.
  poster.Progress(40, seek);
  poster.Beat(seek);
  // Both hand-overs carry the current epoch, so the epoch check alone would let them through.
  // DropPending must discard them without a newer epoch being announced.
  poster.DropPending();
  Deliver();
  EXPECT_EQ(displays.progress, std::vector<float>{30});
  EXPECT_EQ(beats, 0);
}

}  // namespace
}  // namespace sv
