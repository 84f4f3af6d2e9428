#pragma once
// What the file tab's window tests share: a main window of fakes that records what the tab asks
// of it, a tab in a private home, and fixture folders and playlists.
#include <QElapsedTimer>
#include <QString>
#include <QTest>
#include <QTreeWidget>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "browser/duration_reader.h"
#include "browser/files_tab_frame.h"
#include "browser/files_tab_host.h"
#include "browser/short_date.h"
#include "common/user_dialogs.h"
#include "program/info_form.h"
#include "program/program_state.h"
#include "program/tests/widget_test_support.h"

namespace sv::test {

namespace fs = std::filesystem;

// The main window as the tab sees it: opening a song only records it (and, as the loader does,
// presses stop first and lets the tab find the song afterwards).
struct TFakeFilesHost : IFilesTabHost {
  std::string Loaded;
  bool Playing = false;
  std::vector<std::string> Reads;
  int Stops = 0, Plays = 0, PlaysToFile = 0, StopPresses = 0;
  QString Length = "1:00";
  int TrackNumber = -1;
  bool PrevEnabled = false;
  bool Auto = false, Repeat = false, BoxesEnabled = true, SaveAudio = false;
  std::vector<QString> Answers;  // of the file dialogs in turn; none cancels
  std::vector<TOpenDialogRequest> Requests;
  TtabFilesFrame* Tab = nullptr;

  std::string LoadedSong() const override { return Loaded; }
  bool SongPlaying() const override { return Playing; }
  TSongOpen ReadMidiFile(const std::string& path) override {
    Reads.push_back(path);
    std::error_code ec;
    if (!fs::exists(path, ec)) return TSongOpen::Failed;
    if (Tab != nullptr) Tab->StopAll();  // the loader presses stop
    Playing = false;
    Loaded = path;
    if (Tab != nullptr) Tab->FindMidiFileSource(true);
    return TSongOpen::Opened;
  }
  void StopPlayback() override {
    ++Stops;
    Playing = false;
  }
  void PlaySong(bool toFile) override {
    ++(toFile ? PlaysToFile : Plays);
    Playing = true;
  }
  void PressStop() override {
    ++StopPresses;
    if (Tab != nullptr) Tab->StopAll();
    Playing = false;
  }
  QString LengthText() const override { return Length; }
  void ShowTrackNumber(int number) override { TrackNumber = number; }
  void SetPrevSongEnabled(bool on) override { PrevEnabled = on; }
  bool AutoPlay() const override { return Auto; }
  bool RepeatAll() const override { return Repeat; }
  void SetListPlayBoxesEnabled(bool on) override { BoxesEnabled = on; }
  bool SavePlaylistAudio() const override { return SaveAudio; }
  void ReleaseSavePlaylistAudio() override { SaveAudio = false; }
  QString OpenDialog(const TOpenDialogRequest& request) override {
    Requests.push_back(request);
    if (Answers.empty()) return {};
    const QString a = Answers.front();
    Answers.erase(Answers.begin());
    return a;
  }
  void ProcessMessages() override { QCoreApplication::processEvents(); }
};

// A length reader the test controls: it counts its reads, and while held it blocks (until the
// test lets go or the reader is cancelled).
class TTestReader {
 public:
  explicit TTestReader(TDurationReader& durations, uint32_t seconds = 61) : durations_(durations), seconds_(seconds) {
    durations.SetReadFunction([this](const std::string& path) { return Read(path); });
  }
  // The reads still queued must not reach a reader that is gone.
  ~TTestReader() {
    durations_.Cancel();
    durations_.SetReadFunction(nullptr);
  }
  void Hold() {
    std::lock_guard lock(mutex_);
    held_ = true;
  }
  void Release() {
    {
      std::lock_guard lock(mutex_);
      held_ = false;
    }
    cv_.notify_all();
  }
  int Reads() const {
    std::lock_guard lock(mutex_);
    return reads_;
  }
  std::vector<std::string> Paths() const {
    std::lock_guard lock(mutex_);
    return paths_;
  }

 private:
  uint32_t Read(const std::string& path) {
    std::unique_lock lock(mutex_);
    ++reads_;
    paths_.push_back(path);
    while (held_ && !durations_.Cancelling()) cv_.wait_for(lock, std::chrono::milliseconds(5));
    return seconds_;
  }
  TDurationReader& durations_;
  uint32_t seconds_;
  mutable std::mutex mutex_;
  std::condition_variable cv_;
  bool held_ = false;
  int reads_ = 0;
  std::vector<std::string> paths_;
};

// The program's boxes while it lives: it keeps the texts shown and answers questions in turn
// (Yes when no answer is left).
struct TRecordingDialogs : IUserDialogs {
  TRecordingDialogs() { SetUserDialogs(this); }
  ~TRecordingDialogs() override { SetUserDialogs(InfoBox()); }
  void ShowInfoBox(const std::string& text, bool isError) override { Boxes.push_back({text, isError}); }
  DialogResult ShowYesNo(const std::string& text) override { return Ask(text); }
  DialogResult ShowYesNoCancel(const std::string& text) override { return Ask(text); }
  DialogResult Ask(const std::string& text) {
    Questions.push_back(text);
    if (Answers.empty()) return DialogResult::Yes;
    const DialogResult a = Answers.front();
    Answers.erase(Answers.begin());
    return a;
  }
  std::vector<std::pair<std::string, bool>> Boxes;
  std::vector<std::string> Questions;
  std::vector<DialogResult> Answers;
};

// A tab in a private home whose data folder holds the playlists.
struct TTabFixture {
  TTabFixture() : tab(host) {
    host.Tab = &tab;
    DataPath = home.DataFolder().string() + "/";
    Midifile.clear();
    tab.resize(1300, 440);
  }
  ~TTabFixture() { tab.Close(); }
  fs::path Data(const std::string& name) const { return home.DataFolder() / name; }
  // The rows of the explorer by name.
  std::vector<std::string> ExplorerNames() const {
    std::vector<std::string> names;
    for (const TFileInfo& f : tab.ExplData) names.push_back(f.FileName);
    return names;
  }
  std::vector<std::string> EntryNames() const {
    std::vector<std::string> names;
    for (const TPlaylistEntry& e : tab.Entries()) names.push_back(fs::path(e.Path).filename().string());
    return names;
  }
  bool LengthsRead() { return WaitFor([&] { return tab.Durations().Pending() == 0; }); }
  // The tab's control by its name, as the user finds it.
  template <class W>
  W* Control(const char* name) const {
    return Child<W>(tab, name);
  }
  QTreeWidget* Tree() const { return Control<QTreeWidget>("TreeView1"); }
  TListGrid* Explorer() const { return Control<TListGrid>("ExplGrid"); }
  TListGrid* Playlist() const { return Control<TListGrid>("sgMidiFiles"); }
  // The eight path buttons, B1 to B8.
  std::vector<QPushButton*> PathButtons() const {
    std::vector<QPushButton*> buttons;
    for (int k = 1; k <= 8; ++k) buttons.push_back(Control<QPushButton>(("B" + std::to_string(k)).c_str()));
    return buttons;
  }
  TTestHome home;
  TRecordingDialogs dialogs;
  TFakeFilesHost host;
  TtabFilesFrame tab;
};

inline void SetFileTime(const fs::path& path, int daysAgo) {
  fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::hours(24 * daysAgo));
}

// The short date of a file, as the lists show it (and earlier versions stored it).
inline std::string DateTextOf(const fs::path& path) {
  DateTime d;
  return FileDate(path.string(), d) ? ShortDateText(d).toStdString() : std::string();
}
// The date of a file as playlists store it.
inline std::string StoredDateOf(const fs::path& path) {
  DateTime d;
  return FileDate(path.string(), d) ? StoredDateText(d) : std::string();
}

// The tree item of a path among the loaded items, null when it is not loaded.
inline QTreeWidgetItem* TreeItemOf(QTreeWidget* tree, const std::string& path) {
  for (QTreeWidgetItemIterator it(tree); *it; ++it)
    if (TtabFilesFrame::ItemPath(*it) == path) return *it;
  return nullptr;
}

}  // namespace sv::test
