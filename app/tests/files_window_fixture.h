#pragma once
// The main window with its file tab, started in a private home on the null device: a folder of
// three songs, two playlists and the settings that name them.
#include <QAction>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/channel_strip.h"
#include "app/main_window.h"
#include "app/tests/main_window_test_support.h"
#include "browser/duration_reader.h"
#include "browser/files_tab_frame.h"
#include "browser/list_grids.h"
#include "common/ini_file.h"
#include "common/testsupport/test_support.h"
#include "program/program_state.h"
#include "song/midi_io.h"
#include "song/tests/smf_builder.h"

namespace sv::test {

namespace fs = std::filesystem;

// A song of `beats` half-second beats: a note on the first beat, another on the rest (the lists
// time a song to the first beat after its last note's end: beats + 1).
inline void WriteSong(const fs::path& path, int beats) {
  SmfBuilder b(1, 96);
  b.Track().Tempo(0, 500000).NoteOn(0, 0, 60, 90).NoteOff(96, 0, 60).NoteOn(0, 0, 64, 90).NoteOff(static_cast<uint32_t>(96 * (beats - 1)), 0, 64);
  WriteWholeFile(path, b.Bytes());
}

// A main window started in a private home whose settings name the song folder and the first of
// two playlists.
struct TFilesWindow {
  // The playlist holds the first `listed` songs of the folder.
  // homeOnTop: the tree's top is the home, which holds the settings and the playlists too.
  // settings: changes to those settings before the start.
  explicit TFilesWindow(bool autoPlay = false, int listed = 2, bool homeOnTop = false,
                   const std::function<void(TIniFile&)>& settings = nullptr)
      : w(fake.Make()) {
    LinkProgramData(home.DataFolder());
    fs::create_directories(songs);
    std::string list;
    for (const std::string n : {"s1.mid", "s2.mid", "s3.mid"}) {
      WriteSong(songs / n, 2);
      if (listed-- > 0) list += Path(n) + "\r\n";
    }
    WriteWholeFile(home.DataFolder() / "list.plst", list);
    WriteWholeFile(home.DataFolder() / "other.plst", Path("s3.mid") + "\r\n");
    TIniFile ini;
    ini.WriteString("Files", "Midifile", "");
    ini.WriteString("Files", "Top folder", homeOnTop ? home.Home().string() : songs.string());
    ini.WriteString("Files", "Selected folder", songs.string());
    ini.WriteString("Files", "Playlist", "list.plst");
    ini.WriteString("Files", "Playlist file", Path("s2.mid"));
    ini.WriteInteger("Options", "Current tab", kTabFiles);
    ini.WriteBool("Options", "Playlist Auto Play", autoPlay);
    if (settings) settings(ini);
    fs::create_directories(home.ConfigFile().parent_path());
    ini.SaveToFile(home.ConfigFile());
    w.FormCreate();
    w.CreateForms();
    w.show();
    tab = w.FilesTab();
  }
  ~TFilesWindow() { w.Transport().StopPlayback(); }
  std::string Path(const std::string& name) const { return (songs / name).string(); }
  std::string Loaded() const { return MidiIO ? fs::path(MidiIO->Filename).filename().string() : std::string(); }
  // The songs that played, in order, until the condition holds.
  bool PlayUntil(const std::function<bool()>& done, std::vector<std::string>& played, int timeoutMs = 60000) {
    return WaitFor(
        [&] {
          if (fake.Engine.Playing && (played.empty() || played.back() != Loaded())) played.push_back(Loaded());
          return done();
        },
        timeoutMs);
  }
  bool Stopped() const {
    return !fake.Engine.Playing && !Control<QAction>("PlayFiles")->isChecked() && !Control<QAction>("PlayListFiles")->isChecked();
  }
  // The file tab's control by its name, as the user finds it.
  template <class W>
  W* Control(const char* name) const {
    return Child<W>(*tab, name);
  }
  void DoubleClick(const char* grid, int row) {
    auto* g = Control<TListGrid>(grid);
    const QRect cell = g->visualRect(g->model()->index(row, 1));
    QTest::mouseDClick(g->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
  }
  // The user changes the loaded song's arrangement: "Pan: 0" on its first strip.
  void ChangeArrangement() {
    QTest::mouseClick(Child<QPushButton>(*w.ChannelStrips()[0], "btnPan0"), Qt::LeftButton);
    QVERIFY(ArrChanged);
  }
  bool Idle() const { return !Child<QTimer>(w, "MainTimer1")->isActive() && tab->Durations().Pending() == 0; }
  TTestHome home;
  TFakeEnv fake;
  TfSVMainWin2 w;
  fs::path songs = home / "songs";
  TtabFilesFrame* tab = nullptr;
};

}  // namespace sv::test
