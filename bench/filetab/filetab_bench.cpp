// The file tab with a folder of N small MIDI files and a playlist of the same N songs without
// stored lengths, the first of them the loaded song. A 10 ms heartbeat timer runs on the GUI
// thread throughout; the longest gap between two beats shows how long the window stood still.
// The playlist is read in name order, sorted by length with a header click, and read again in
// length order, where the lengths read decide the order once they are all in.
//   filetab_bench [N]   (default 1000)
#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include "browser/duration_reader.h"
#include "browser/files_tab_frame.h"
#include "browser/files_tab_host.h"
#include "browser/list_grids.h"
#include "common/testsupport/test_support.h"
#include "program/program_state.h"
#include "song/tests/smf_builder.h"

namespace {

using namespace sv;
namespace fs = std::filesystem;

// A main window that plays nothing; its loaded song is the first of the list.
struct TQuietHost : IFilesTabHost {
  std::string Loaded;
  std::string LoadedSong() const override { return Loaded; }
  bool SongPlaying() const override { return false; }
  TSongOpen ReadMidiFile(const std::string&) override { return TSongOpen::Failed; }
  void StopPlayback() override {}
  void PlaySong(bool) override {}
  void PressStop() override {}
  QString LengthText() const override { return {}; }
  void ShowTrackNumber(int) override {}
  void SetPrevSongEnabled(bool) override {}
  bool AutoPlay() const override { return false; }
  bool RepeatAll() const override { return false; }
  void SetListPlayBoxesEnabled(bool) override {}
  bool SavePlaylistAudio() const override { return false; }
  void ReleaseSavePlaylistAudio() override {}
  QString OpenDialog(const TOpenDialogRequest&) override { return {}; }
  void ProcessMessages() override { QCoreApplication::processEvents(); }
};

class THeartbeat {
 public:
  THeartbeat() {
    timer_.setInterval(10);
    QObject::connect(&timer_, &QTimer::timeout, [this] { Beat(); });
    timer_.start();
    clock_.start();
  }
  void Reset() {
    longest_ = 0;
    last_ = clock_.elapsed();
  }
  qint64 Longest() const { return longest_; }

 private:
  void Beat() {
    const qint64 now = clock_.elapsed();
    longest_ = std::max(longest_, now - last_);
    last_ = now;
  }
  QTimer timer_;
  QElapsedTimer clock_;
  qint64 last_ = 0, longest_ = 0;
};

// Runs the step from the event loop (so the heartbeat sees the loop stand still), then keeps the
// loop going until done holds and 100 ms more have passed.
void RunMeasured(const std::function<void()>& step, const std::function<bool()>& done) {
  bool ran = false;
  QTimer::singleShot(50, [&] {
    step();
    ran = true;
  });
  QElapsedTimer after;
  while (!ran || !done()) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  after.start();
  while (after.elapsed() < 100) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const int n = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1000;

  test::TempDir dir;
  const fs::path songs = dir / "songs";
  fs::create_directories(songs);
  fs::create_directories(dir / "data");
  DataPath = (dir / "data").string() + "/";
  std::string playlist;
  for (int i = 0; i < n; ++i) {
    test::SmfBuilder b(1, 96);
    auto& t = b.Track().Tempo(0, 500000);
    for (int k = 0; k < 16; ++k) t.NoteOn(k == 0 ? 0 : 48, 0, 60 + k % 12, 90).NoteOff(48, 0, 60 + k % 12);
    char name[32];
    std::snprintf(name, sizeof name, "song%04d.mid", i);
    test::WriteWholeFile(songs / name, b.Bytes());
    playlist += (songs / name).string() + "\r\n";
  }
  test::WriteWholeFile(dir / "data" / "bench.plst", playlist);

  TQuietHost host;
  host.Loaded = (songs / "song0000.mid").string();
  TtabFilesFrame tab(host);
  tab.resize(1300, 440);
  tab.show();
  THeartbeat heartbeat;
  // The first paint loads the fonts; that is the program's start, not the listing.
  RunMeasured([] {}, [] { return true; });
  QElapsedTimer clock;

  // The folder: the tree is built and the top folder's songs are listed.
  tab.TopDir = songs.string();
  qint64 listing = 0;
  heartbeat.Reset();
  RunMeasured(
      [&] {
        clock.start();
        tab.UpdateFolderList();
        listing = clock.elapsed();
      },
      [] { return true; });
  const qint64 listGap = heartbeat.Longest();
  std::printf("folder of %d songs: listed %zu rows in %lld ms; longest heartbeat gap %lld ms\n", n, tab.ExplData.size(),
              static_cast<long long>(listing), static_cast<long long>(listGap));

  // The same folder again with every row checked, as after a change on disk: the marks stay.
  for (TFileInfo& f : tab.ExplData) f.Selekted = true;
  heartbeat.Reset();
  RunMeasured(
      [&] {
        clock.start();
        tab.FileSearch(songs.string());
        listing = clock.elapsed();
      },
      [] { return true; });
  const qint64 relistGap = heartbeat.Longest();
  std::printf("the same folder listed again with its marks: %lld ms; longest heartbeat gap %lld ms\n",
              static_cast<long long>(listing), static_cast<long long>(relistGap));

  // The playlist: listed off the GUI thread, its lengths in the background.
  const auto readList = [&](TFileSort mode, const char* what) {
    qint64 reading = 0, allLengths = 0;
    heartbeat.Reset();
    RunMeasured(
        [&] {
          clock.start();
          tab.PListFileSortMode = mode;
          tab.PlayLists = {"bench.plst"};
          tab.PlayList = 0;
          tab.ReadPlaylist();
          reading = clock.elapsed();
        },
        [&] {
          const bool done = tab.Durations().Pending() == 0;
          if (done && allLengths == 0) allLengths = clock.elapsed();
          return done;
        });
    std::printf("playlist of %zu entries %s: read in %lld ms, all lengths shown after %lld ms; longest heartbeat gap %lld ms\n",
                tab.Entries().size(), what, static_cast<long long>(reading), static_cast<long long>(allLengths),
                static_cast<long long>(heartbeat.Longest()));
    return heartbeat.Longest();
  };
  const qint64 readGap = readList(sAtoZ, "in name order");

  // A click on the length header: the whole list sorted again.
  qint64 sorting = 0;
  heartbeat.Reset();
  RunMeasured(
      [&] {
        clock.start();
        tab.sgMidiFilesHeaderClick(kColPlLength);
        sorting = clock.elapsed();
      },
      [] { return true; });
  const qint64 sortGap = heartbeat.Longest();
  std::printf("sorted by length with a header click in %lld ms; longest heartbeat gap %lld ms\n", static_cast<long long>(sorting),
              static_cast<long long>(sortGap));

  const qint64 lengthOrderGap = readList(sShortest, "in length order");
  tab.Close();
  const bool listsOk = listGap <= 100 && relistGap <= 100;
  const bool playlistOk = readGap <= 100 && sortGap <= 100 && lengthOrderGap <= 100;
  std::printf("folder: %s, playlist: %s (no gap over 100 ms)\n", listsOk ? "met" : "missed", playlistOk ? "met" : "missed");
  const bool ok = listsOk && playlistOk;
  return ok ? 0 : 1;
}
