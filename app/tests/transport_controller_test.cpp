// The transport's logic without a window: an MP3 song played, paused and stopped on the null device,
// the end of a song moving on to the list's next one or stopping, a write that cannot start told
// once, and what is told when nothing can play.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <algorithm>
#include <string>
#include <vector>

#include "app/transport_controller.h"
#include "common/app_state.h"
#include "common/testsupport/test_support.h"
#include "libs/dekamp3/tests/fixtures/mp3_fixture.h"
#include "program/program_state.h"
#include "program/tests/net_fixtures.h"
#include "program/tests/widget_test_support.h"
#include "song/midi_io.h"
#include "song/mp3_file.h"
#include "synth/engine.h"

namespace sv {
namespace {

using test::SinePcm;
using test::TRecordedBoxes;
using test::UseEnglishTexts;
using test::WriteMp3File;

// Records what the transport asks of the windows, in order (the displays that follow the position
// are only counted).
struct TFakeView : ITransportView {
  std::vector<std::string> Calls;
  int Progress = 0;
  bool ListPlaysNext = false;
  bool HasNext = true;
  std::string OutFile;  // a write goes there

  bool Called(const std::string& call) const { return std::count(Calls.begin(), Calls.end(), call) > 0; }

  void SetProgress(float) override { ++Progress; }
  void ShowMidiProg(int) override {}
  void ShowMidiTempo(int) override {}
  void FillRenderOptions(TRenderOptions& options, bool toFile) override {
    if (!toFile) return;
    options.OutFileName = OutFile;
    options.OutFileChosen = true;
  }
  const TID3v2* MP3Tag() const override { return nullptr; }
  void ShowRunStarting() override { Calls.push_back("starting"); }
  void ResetVolLevels() override { Calls.push_back("meters dark"); }
  void SetProgressAudio(float) override { ++Progress; }
  void ShowAniWaitForm(int mode) override { Calls.push_back("popup " + std::to_string(mode)); }
  void UpdateWaitForm(int) override {}
  void HideAniWaitForm() override { Calls.push_back("popup hidden"); }
  void ShowStatus(const QString& text) override { Calls.push_back("status " + text.toStdString()); }
  void ShowWritingFile(const std::string&) override {}
  void NoteStripsPlaying(bool) override {}
  void KaraokeStartPlayback() override { Calls.push_back("karaoke"); }
  void ScheduleNextSong() override { Calls.push_back("next song due"); }
  void ShowStopped() override { Calls.push_back("stopped"); }
  void RunReleased() override { Calls.push_back("released"); }
  void StopListPlay() override { Calls.push_back("list stopped"); }
  bool PlayNextFromList() override {
    Calls.push_back("list asked");
    return ListPlaysNext;
  }
  void EnableListItems() override { Calls.push_back("list enabled"); }
  bool CanPlayNext() const override { return HasNext; }
  bool CanPlayPrev() const override { return HasNext; }
  void FileWritten() override { Calls.push_back("written"); }
};

struct TTransportCount : IEngineObserver {
  int Changes = 0;
  void MuteChanged(int) override {}
  void PresetChanged(int) override {}
  void SoundFontChanged(int) override {}
  void TransportChanged() override { ++Changes; }
};

// An engine with an MP3 song of `seconds` loaded, a transport on the null device (or on none).
struct TRig {
  explicit TRig(double seconds, bool device = true)
      : transport(engine, view, [device](int d, uint32_t rate, WaveResult& result) -> std::unique_ptr<IWaveOut> {
          if (!device) {
            result = kWaveError;
            return nullptr;
          }
          auto out = CreateNullWaveOut();
          result = out->Open(d, rate);
          return result == kWaveOk ? std::move(out) : nullptr;
        }) {
    MidiIO.reset();
    LiveMode = false;
    engine.SetObserver(&count);
    const std::string mp3 = (dir / "tone.mp3").string();
    const int frames = static_cast<int>(seconds * 44100);
    if (WriteMp3File(mp3, SinePcm(2, 44100, frames, 440, 8000), 2, 44100) && LoadMP3File(engine, mp3))
      engine.MP3Loaded = true;
  }
  ~TRig() {
    transport.StopPlayback();
    engine.SetObserver(nullptr);
  }
  // The queued calls of the player need the GUI thread's application.
  bool app = (UseEnglishTexts(), true);
  test::TempDir dir;
  TEngine engine;
  TFakeView view;
  TTransportCount count;
  TRecordedBoxes boxes;
  TTransportController transport;
};

TEST(TransportController, WithoutASongNothingStartsAndNothingIsTold) {
  TRig rig(0.5);
  rig.engine.MP3Loaded = false;
  rig.transport.btnPlayClick();
  rig.transport.PlayPauseExecute();
  rig.transport.RewindClick(false);
  EXPECT_FALSE(rig.transport.Running());
  EXPECT_FALSE(rig.engine.Playing);
  EXPECT_EQ(rig.count.Changes, 0);
  EXPECT_TRUE(rig.view.Calls.empty());
  EXPECT_TRUE(rig.boxes.Shown.empty());
  EXPECT_FALSE(rig.transport.Offer().CanPlay);
}

TEST(TransportController, AnMP3PlaysPausesResumesAndStops) {
  TRig rig(6);
  ASSERT_TRUE(rig.engine.MP3Loaded);
  ASSERT_TRUE(rig.transport.Offer().CanPlay);
  rig.transport.btnPlayClick();
  ASSERT_TRUE(rig.transport.MP3Playing());
  EXPECT_TRUE(rig.engine.Playing);
  EXPECT_TRUE(rig.view.Called("starting"));
  const int started = rig.count.Changes;
  EXPECT_GE(started, 1);
  TTransportOffer offer = rig.transport.Offer();
  EXPECT_TRUE(offer.Playing && offer.Seekable && offer.CanStop && offer.CanPlayNext && !offer.Paused);
  ASSERT_TRUE(test::WaitFor([&] { return rig.transport.Run()->PositionMs() > 200; }));

  // Paused, the meters go dark and the list's next song waits.
  rig.transport.PlayPauseExecute();
  EXPECT_TRUE(rig.engine.Paused);
  EXPECT_TRUE(rig.view.Called("meters dark"));
  EXPECT_EQ(rig.count.Changes, started + 1);
  offer = rig.transport.Offer();
  EXPECT_TRUE(offer.Paused && offer.Seekable && !offer.CanPlayNext && !offer.CanPlayPrev);
  rig.transport.PlayPauseExecute();
  EXPECT_FALSE(rig.engine.Paused);
  EXPECT_EQ(rig.count.Changes, started + 2);

  // The user's stop ends the list play and waits for the player.
  rig.transport.btnStopClick();
  EXPECT_TRUE(rig.view.Called("list stopped"));
  EXPECT_FALSE(rig.transport.Running());
  EXPECT_FALSE(rig.engine.Playing);
  EXPECT_GT(rig.count.Changes, started + 2);
  offer = rig.transport.Offer();
  EXPECT_TRUE(!offer.Playing && offer.CanPlay && !offer.Seekable);
  EXPECT_EQ(rig.transport.VolLevelQueue().Size(), size_t{0});
  EXPECT_TRUE(rig.boxes.Shown.empty());
}

// A song that has played to its end: half a second later the list's next song, or stopped.
TEST(TransportController, TheEndOfASongMovesToTheListsNextOrStops) {
  for (const bool listPlaysNext : {true, false}) {
    TRig rig(0.3);
    rig.view.ListPlaysNext = listPlaysNext;
    rig.transport.btnPlayClick();
    ASSERT_TRUE(test::WaitFor([&] { return rig.view.Called("next song due"); })) << listPlaysNext;
    EXPECT_FALSE(rig.transport.Running());
    EXPECT_FALSE(rig.engine.Playing);
    EXPECT_TRUE(rig.engine.PlaybackFinished);
    rig.view.Calls.clear();
    const int before = rig.count.Changes;
    rig.transport.PlayNextSong1();
    const std::vector<std::string> next{"meters dark", "list asked"};
    const std::vector<std::string> stopped{"meters dark", "list asked", "stopped", "list enabled"};
    EXPECT_EQ(rig.view.Calls, listPlaysNext ? next : stopped) << listPlaysNext;
    EXPECT_EQ(rig.count.Changes, before + (listPlaysNext ? 0 : 1)) << listPlaysNext;
  }
}

// A file that cannot be created is told once, at the end-of-song hand-over, which also ends the
// list's writing (the next file would meet the same fault).
TEST(TransportController, AWriteThatCannotStartIsToldOnceAndEndsTheList) {
  TRig rig(0.5);
  rig.view.OutFile = (rig.dir / "missing" / "tone.wav").string();
  rig.view.ListPlaysNext = true;
  rig.transport.btnPlayClick(true);
  EXPECT_FALSE(rig.transport.Running());
  EXPECT_FALSE(rig.engine.Playing);
  EXPECT_TRUE(rig.view.Called("next song due"));
  EXPECT_TRUE(rig.boxes.Shown.empty());
  rig.transport.PlayNextSong1();
  ASSERT_EQ(rig.boxes.Shown.size(), size_t{1});
  EXPECT_NE(rig.boxes.Shown[0].Text.find("tone.wav"), std::string::npos) << rig.boxes.Shown[0].Text;
  EXPECT_TRUE(rig.view.Called("list stopped"));
  EXPECT_FALSE(rig.view.Called("list asked"));
  rig.transport.PlayNextSong1();
  EXPECT_EQ(rig.boxes.Shown.size(), size_t{1});
}

TEST(TransportController, ASongWithoutASoundDeviceTellsTheSynthDidNotStart) {
  TRig rig(0.5, false);
  rig.transport.btnPlayClick();
  EXPECT_FALSE(rig.transport.Running());
  EXPECT_FALSE(rig.engine.Playing);
  ASSERT_EQ(rig.boxes.Shown.size(), size_t{1});
  EXPECT_EQ(rig.boxes.Shown[0].Text, "Could not start the synth - unknown reason. Please try again");
  EXPECT_TRUE(rig.boxes.Shown[0].IsError);
  EXPECT_FALSE(rig.transport.Offer().Playing);
}

}  // namespace
}  // namespace sv
