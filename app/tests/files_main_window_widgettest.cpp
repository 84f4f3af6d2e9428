// The file tab in the main window, playing on the null device: the start from the settings, the
// questions to save a changed song and the windows that edit it across the lists' steps, the
// path buttons and the tree, lengths read while a song plays, what closing writes back, and a
// signal that ends the program while a long list is read.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <csignal>
#include <cstring>
#include <set>

#include "app/audio_file_tab.h"
#include "app/channel_strip.h"
#include "app/languages.h"
#include "app/main_window.h"
#include "app/options_frame.h"
#include "app/save_midi_form.h"
#include "app/signal_close.h"
#include "app/tests/files_window_fixture.h"
#include "app/tests/main_window_test_support.h"
#include "browser/elided_label.h"
#include "browser/files_found_form.h"
#include "browser/preset_choosers.h"
#include "browser/soundfont_chooser.h"
#include "browser/tests/files_tab_fixtures.h"
#include "browser/tests/preset_fonts.h"
#include "common/app_state.h"
#include "common/ini_file.h"
#include "program/program_texts.h"
#include "program/settings_store.h"
#include "song/channel_tables.h"
#include "song/midi_io.h"
#include "song/tests/arrangement_fake_settings.h"
#include "song/tests/smf_builder.h"
#include "soundfont/soundfont_list.h"
#include "synth/effects/mverb.h"
#include "synth/engine_state.h"
#include "synth/mixer.h"
#include "synth/output/raw_out_stream.h"
#include "synth/sequencer.h"
#include "synth/vst/vst_host.h"

using namespace sv;
using namespace sv::test;

namespace {

// A song whose channel 1 plays a beat of each program in turn.
void WriteProgramsSong(const fs::path& path, const std::vector<int>& programs) {
  SmfBuilder b(1, 96);
  auto& t = b.Track().Tempo(0, 500000);
  for (const int p : programs) t.Program(0, 0, p).NoteOn(0, 0, 60, 90).NoteOff(96, 0, 60);
  WriteWholeFile(path, b.Bytes());
}

// Opens the menu of the path buttons' "more" button and chooses the folder `choice` on it; the
// folders it offered.
QStringList ChooseOnMenu(QToolButton* more, const QString& choice) {
  QStringList folders;
  QTimer::singleShot(0, more, [&] {
    QMenu* menu = more->menu();
    if (!WaitFor([menu] { return menu->isVisible(); })) return;
    for (QAction* a : menu->actions()) folders << a->text();
    for (QAction* a : menu->actions())
      if (a->text() == choice) a->trigger();
    menu->close();
  });
  more->click();
  WaitFor([&] { return !folders.isEmpty(); });
  return folders;
}

}  // namespace

class FilesMainWindowTest : public QObject {
  Q_OBJECT

 private slots:
  // The render's private temporary folder is made once per process: outside the homes of the
  // tests, which go with each test.
  void initTestCase() { QVERIFY(!PrivateTempFolder().empty()); }
  void init() { Offline = false; }

  void theRowCounterFollowsTheOpenedSong() {
    TFilesWindow t;
    QCOMPARE(Child<QLabel>(t.w, "txtTrackNum")->text(), QString("0002"));  // the stored entry
    WriteSong(t.home / "elsewhere.mid", 2);
    QVERIFY(t.w.ReadMidiFile((t.home / "elsewhere.mid").string()));
    QCOMPARE(Child<QLabel>(t.w, "txtTrackNum")->text(), QString("0000"));
    QVERIFY(t.w.ReadMidiFile(t.Path("s1.mid")));
    QCOMPARE(Child<QLabel>(t.w, "txtTrackNum")->text(), QString("0001"));
  }

  void theOpenDialogStartsAtTheSelectedEntryWithoutASong() {
    TFilesWindow t;
    QVERIFY(MidiIO == nullptr);
    t.fake.OpenAnswers.push_back("");
    t.w.OpenMidiExecute();
    QCOMPARE(t.fake.OpenRequests.back().Folder, QString::fromStdString(t.Path("s2.mid")));
  }

  void startsFromTheSettingsAndWritesThemBack() {
    TFilesWindow t(true);
    TtabFilesFrame* tab = t.tab;
    QCOMPARE(t.w.ActiveTab(), int(kTabFiles));
    QCOMPARE(tab->TopDir, t.songs.string());
    QCOMPARE(tab->SelDir, t.songs.string());
    QCOMPARE(tab->ExplData.size(), size_t{3});
    QCOMPARE(tab->PlayLists, (std::vector<std::string>{"list.plst", "other.plst"}));
    QCOMPARE(t.Control<TListGrid>("sgMidiFiles")->SelectedRow(), 1);
    QCOMPARE(Child<QLabel>(t.w, "txtTrackNum")->text(), QString("0002"));
    QVERIFY(t.w.OptionsFrame()->AutoPlay());
    QVERIFY(WaitFor([&] { return tab->Durations().Pending() == 0 && !Child<QTimer>(t.w, "MainTimer1")->isActive(); }));
    QCOMPARE(tab->Entries()[0].LengthCell, QString("0:02"));  // 1.5 s

    tab->ExplData[0].Selekted = true;
    tab->ExplData[2].Selekted = true;
    t.Control<TListGrid>("ExplGrid")->viewport()->update();
    t.w.resize(1400, t.w.height());
    QCoreApplication::processEvents();
    SaveScreen(&t.w, "files_tab");

    // A double-click opens the song; closing keeps a changed playlist when asked to.
    tab->ExplGridCellDblClick(1);
    QCOMPARE(t.Loaded(), std::string("s2.mid"));
    t.w.Transport().StopPlayback();
    tab->AddToPlaylist({t.Path("s3.mid")});
    tab->ExplGridHeaderClick(kColModified);
    tab->sgMidiFilesHeaderClick(kColPlLength);
    QVERIFY(WaitFor([&] { return tab->Durations().Pending() == 0; }));
    QString asked;
    AnswerNextBox("btnYes", &asked);
    t.w.close();
    QCOMPARE(asked, QString("Playlist has changed. Save now?"));
    QVERIFY(ReadWholeFile(t.home.DataFolder() / "list.plst").find(t.Path("s3.mid")) != std::string::npos);
    TIniFile ini;
    QVERIFY(ini.LoadFromFile(t.home.ConfigFile().string()));
    QCOMPARE(ini.ReadString("Files", "Top folder", ""), t.songs.string());
    QCOMPARE(ini.ReadString("Files", "Selected folder", ""), t.songs.string());
    QCOMPARE(ini.ReadString("Files", "Playlist", ""), std::string("list.plst"));
    QCOMPARE(ini.ReadString("Files", "Playlist file", ""), t.Path("s2.mid"));
    QCOMPARE(ini.ReadInteger("Options", "Explorer File Sort Mode", -1), int(sNew));
    QCOMPARE(ini.ReadInteger("Options", "Playlist File Sort Mode", -1), int(sShortest));
    QVERIFY(ini.ReadBool("Options", "Playlist Auto Play", false));
  }

  void editsGivenUpForANewListAreNeverSaved() {
    TFilesWindow t;
    QVERIFY(WaitFor([&] { return !Child<QTimer>(t.w, "MainTimer1")->isActive() && t.tab->Durations().Pending() == 0; }));
    const std::string stored = ReadWholeFile(t.home.DataFolder() / "list.plst");
    const std::string other = ReadWholeFile(t.home.DataFolder() / "other.plst");
    TRecordingDialogs dialogs;
    dialogs.Answers = {DialogResult::No};  // any later question is answered Yes
    t.tab->AddToPlaylist({t.Path("s3.mid")});
    QTest::mouseClick(t.Control<QPushButton>("btnNewPlaylist"), Qt::LeftButton);
    QCOMPARE(dialogs.Questions, std::vector<std::string>{"Playlist has changed. Save now?"});
    // Saving the new list waits for its name.
    t.tab->btnSaveListClick();
    QVERIFY(t.tab->NamingPlaylist());
    QVERIFY(t.Control<QLineEdit>("edNewPList")->isVisible());
    QCOMPARE(ReadWholeFile(t.home.DataFolder() / "list.plst"), stored);

    // Choosing a list in the audio tab ends the naming and opens that list as stored.
    t.w.cePlayListsOutChange(1);
    QVERIFY(!t.tab->NamingPlaylist());
    QCOMPARE(t.tab->PlayList, 1);
    QCOMPARE(t.tab->Entries().size(), size_t{1});
    t.w.cePlayListsOutChange(0);
    QCOMPARE(t.tab->Entries().size(), size_t{2});

    // And again, closing from the naming.
    t.tab->AddToPlaylist({t.Path("s3.mid")});
    dialogs.Answers = {DialogResult::No};
    t.tab->btnNewPlaylistClick();
    t.w.close();
    QCOMPARE(dialogs.Questions.size(), size_t{2});
    QCOMPARE(ReadWholeFile(t.home.DataFolder() / "list.plst"), stored);
    QCOMPARE(ReadWholeFile(t.home.DataFolder() / "other.plst"), other);
  }

  void removingWaitsWhileASongOrAListPlays() {
    TFilesWindow t;
    QVERIFY(WaitFor([&] { return !Child<QTimer>(t.w, "MainTimer1")->isActive() && t.tab->Durations().Pending() == 0; }));
    TtabFilesFrame* tab = t.tab;
    const auto removable = [&](bool on) {
      return t.Control<QToolButton>("btnRemFile")->isEnabled() == on && t.Control<QToolButton>("btnRemoveAll")->isEnabled() == on;
    };
    const auto clickEntry = [&](int row) {
      const QRect cell = t.Control<TListGrid>("sgMidiFiles")->visualRect(tab->PlaylistModel()->index(row, kColPlName));
      QTest::mouseClick(t.Control<TListGrid>("sgMidiFiles")->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    };
    QVERIFY(t.w.ReadMidiFile(t.Path("s3.mid")));
    clickEntry(0);
    QVERIFY(removable(true));
    t.w.Transport().btnPlayClick();
    QVERIFY(t.fake.Engine.Playing);
    QVERIFY(removable(false));
    t.Control<QAction>("RemoveAll")->trigger();
    QCOMPARE(tab->Entries().size(), size_t{2});
    t.w.Transport().btnStopClick();
    QVERIFY(WaitFor([&] { return !Child<QTimer>(t.w, "MainTimer1")->isActive(); }));
    clickEntry(0);
    QVERIFY(removable(true));

    QTest::mouseClick(t.Control<QToolButton>("btnPlayList"), Qt::LeftButton);
    QVERIFY(t.fake.Engine.Playing);
    QVERIFY(removable(false));
    clickEntry(1);
    QVERIFY(removable(false));
    QVERIFY(WaitFor([&] { return t.Stopped() && !Child<QTimer>(t.w, "MainTimer1")->isActive(); }, 60000));
    clickEntry(1);
    QVERIFY(removable(true));
    // Naming a new list leaves nothing to remove.
    tab->btnNewPlaylistClick();
    QVERIFY(removable(false));
  }

  // Whatever replaces a changed song asks first: Cancel keeps it, changed, and asks nothing more.
  void everyOpeningOfAnotherSongAsksToSaveTheChangedOne() {
    const std::vector<std::pair<const char*, std::function<void(TFilesWindow&)>>> openings = {
        {"a double-click in the file list", [](TFilesWindow& t) { t.DoubleClick("ExplGrid", 1); }},
        {"a double-click in the playlist", [](TFilesWindow& t) { t.DoubleClick("sgMidiFiles", 1); }},
        {"Play files",
         [](TFilesWindow& t) {
           t.Control<TListGrid>("ExplGrid")->SelectRow(1);
           QTest::mouseClick(t.Control<QToolButton>("btnPlayExplorer"), Qt::LeftButton);
         }},
        {"Play list",
         [](TFilesWindow& t) {
           t.Control<TListGrid>("sgMidiFiles")->SelectRow(1);
           QTest::mouseClick(t.Control<QToolButton>("btnPlayList"), Qt::LeftButton);
         }},
        {"the next song of the playlist",
         [](TFilesWindow& t) {
           t.Control<TListGrid>("sgMidiFiles")->SelectRow(0);
           t.Control<QAction>("PlayListFiles")->trigger();
           QVERIFY(WaitFor([&] { return t.fake.Engine.Playing && !t.fake.Engine.PlaybackFinished; }));
           t.ChangeArrangement();
           t.w.TransportActions().Action(TTransportCommand::Next)->trigger();
         }},
        {"the file search",
         [](TFilesWindow& t) {
           TfFilesFound& search = *t.tab->FilesFound();
           Child<QLineEdit>(search, "Edit1")->setText("s2");
           QTest::keyClick(Child<QLineEdit>(search, "Edit1"), Qt::Key_Return);
           QVERIFY(WaitFor([&] { return !search.Searching(); }));
           Child<QListWidget>(search, "ListBox1")->setCurrentRow(0);
           QTest::mouseClick(Child<QPushButton>(search, "btnOpenFile"), Qt::LeftButton);
         }},
    };
    for (const auto& [how, open] : openings) {
      TFilesWindow t;
      QVERIFY(WaitFor([&] { return t.Idle(); }));
      t.DoubleClick("ExplGrid", 0);
      QCOMPARE(t.Loaded(), std::string("s1.mid"));
      t.ChangeArrangement();
      TRecordingDialogs dialogs;
      dialogs.Answers = {DialogResult::Cancel};
      open(t);
      QVERIFY(WaitFor([&] { return t.Idle() && !t.fake.Engine.Playing; }));
      QVERIFY2(dialogs.Questions == std::vector<std::string>{StrArrChangedSave().toStdString()}, how);
      QVERIFY2(t.Loaded() == "s1.mid" && ArrChanged, how);
      QVERIFY2(TopChild<TElidedLabel>(t.w, "laFileName")->text().endsWith(" [Arr Changed]"), how);
    }
  }

  // Cancel at the end of a list's song keeps the song and ends the list play, also with repeat-all.
  void cancelToSavingEndsTheListPlayOnce() {
    for (const char* list : {"PlayFiles", "PlayListFiles"}) {
      TFilesWindow t;
      QVERIFY(WaitFor([&] { return t.Idle(); }));
      Child<QCheckBox>(*t.w.OptionsFrame(), "cbRepeatAll")->setChecked(true);
      t.Control<TListGrid>("ExplGrid")->SelectRow(0);
      t.Control<TListGrid>("sgMidiFiles")->SelectRow(0);
      t.Control<QAction>(list)->trigger();
      QVERIFY(WaitFor([&] { return t.fake.Engine.Playing && t.Loaded() == "s1.mid"; }));
      t.ChangeArrangement();
      TRecordingDialogs dialogs;
      dialogs.Answers = {DialogResult::Cancel};
      std::vector<std::string> played;
      QVERIFY2(t.PlayUntil([&] { return t.Stopped() && t.Idle(); }, played, 20000), list);
      QVERIFY2(dialogs.Questions.size() == 1, list);
      QVERIFY2(played == std::vector<std::string>{"s1.mid"}, list);
      QVERIFY2(t.Loaded() == "s1.mid" && ArrChanged, list);
      QVERIFY2(HoldsWhilePumping([&] { return !t.fake.Engine.Playing && dialogs.Questions.size() == 1; }, 700), list);
    }
  }

  // The windows that edit the loaded song keep it while a list plays on: the song ends while the
  // preset list asks for a channel's new SoundFont or for the program grid, while the MIDI save's
  // window of changes or the open dialog of a channel's SoundFont is open, and the next song waits
  // until the window has closed; what the user chose goes into the song it was chosen for. The
  // new SoundFont lacks the song's programs: the preset list asks for each in turn, a Cancel ends
  // the questions of that change, and the rest keep what the SoundFonts offer.
  void theWindowsThatEditTheSongKeepItAcrossTheListsSteps() {
    TFilesWindow t;
    WriteProgramsSong(t.songs / "s1.mid", {10, 11, 12});
    WriteProgramsSong(t.songs / "s2.mid", {0});
    WriteFont(t.home / "few.sf2", {{0, 0, "Few Piano"}, {0, 1, "Few Bright"}});
    QVERIFY(WaitFor([&] { return t.Idle(); }));
    Child<QCheckBox>(*t.w.OptionsFrame(), "cbRepeatAll")->setChecked(true);  // s1 follows s3
    t.Control<TListGrid>("ExplGrid")->SelectRow(0);
    t.Control<QAction>("PlayFiles")->trigger();
    QVERIFY(WaitFor([&] { return t.fake.Engine.Playing && t.Loaded() == "s1.mid" && !t.fake.Engine.PlaybackFinished; }));
    TRecordingDialogs dialogs;
    dialogs.Answers = {DialogResult::No, DialogResult::No};  // to saving each changed song
    // The song the user works on stays over its end, while the list's next step would come.
    const auto keptOverTheEnd = [&] {
      const TMidiIO* song = MidiIO.get();
      return WaitFor([&] { return t.fake.Engine.PlaybackFinished.load(); }) &&
             HoldsWhilePumping([&] { return MidiIO.get() == song; }, 800);
    };
    TfSF2_Presets* picker = t.w.PresetPicker();
    TShowCounter shown(picker);
    int answered = 0;
    bool keptInTheList = false, keptInTheGrid = false;
    RPresetDataPtr chosenInTheGrid = nullptr;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
      if (!picker->isVisible() || answered == shown.Shows) return;
      auto* lines = Child<QListWidget>(*picker, "lbPresets");
      switch (++answered) {
        case 1:
          keptInTheList = keptOverTheEnd();
          SaveScreen(picker, "sf2_presets_over_a_list_step");
          ClickItem(lines, ItemNamed(lines, "000:001 Few Bright"));
          QTest::mouseClick(Child<QPushButton>(*picker, "btnOK"), Qt::LeftButton);
          break;
        case 3:
          keptInTheGrid = keptOverTheEnd();
          ClickItem(lines, lines->item(1));
          chosenInTheGrid = picker->PresetData;
          QTest::mouseClick(Child<QPushButton>(*picker, "btnOK"), Qt::LeftButton);
          break;
        default:
          QTest::mouseClick(Child<QPushButton>(*picker, "btnCancel"), Qt::LeftButton);
      }
    });
    answer.start(10);

    // s1: the channel's new SoundFont lacks its programs; the first question is open while the
    // song ends.
    const TMidiIO* first = MidiIO.get();
    const auto openSoundFontForChannel1 = [&](const fs::path& file) {
      t.fake.OpenAnswers = {QString::fromStdString(file.string())};
      Child<QPushButton>(*t.w.ChannelStrips()[0], "btnSoundFont")->click();
      auto* fonts = Child<QListWidget>(*t.w.SoundFontChooser(), "lbSFonts");
      ClickItem(fonts, fonts->item(0));  // "Open ..."
    };
    openSoundFontForChannel1(t.home / "few.sf2");
    QVERIFY(keptInTheList);
    QCOMPARE(shown.Shows, 2);
    QVERIFY(MidiIO.get() == first);
    const auto& progs = MidiIO->ChnlProgs[0];
    QCOMPARE(progs.size(), size_t{3});
    QCOMPARE(progs[0].P.load()->PresetName, std::string("Few Bright"));
    QCOMPARE(int(progs[0].Prst), 1);
    for (size_t i : {size_t{1}, size_t{2}}) {
      QCOMPARE(int(progs[i].Prst), int(10 + i));
      QVERIFY(progs[i].P.load() != nullptr);
      QVERIFY(progs[i].P.load() == LookupChannelPreset(t.fake.Engine.SoundFonts, 0, progs[i].Bank, progs[i].Prst, false));
    }
    std::vector<std::string> played;
    QVERIFY(t.PlayUntil([&] { return t.Loaded() == "s2.mid" && t.fake.Engine.Playing; }, played));
    QCOMPARE(dialogs.Questions, std::vector<std::string>{StrArrChangedSave().toStdString()});

    // s2: the preset list of the program grid is open while the song ends.
    const TMidiIO* second = MidiIO.get();
    OpenPresetPopup(t.w, 0);
    auto* grid = Child<QTableView>(*t.w.PresetsTree(), "gridMidiProgs");
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(0, 2)).center());
    t.w.PresetsTree()->close();
    QVERIFY(keptInTheGrid);
    QCOMPARE(shown.Shows, 3);
    QVERIFY(MidiIO.get() == second && chosenInTheGrid != nullptr);
    QCOMPARE(int(MidiIO->ChnlProgs[0][0].Prst), chosenInTheGrid->Preset);
    QVERIFY(t.PlayUntil([&] { return t.Loaded() == "s3.mid" && t.fake.Engine.Playing; }, played));
    QCOMPARE(dialogs.Questions.size(), size_t{2});

    // s3: the MIDI save's window of changes is open while the song ends.
    t.w.ChannelStrips()[0]->SetVolumeValue(0.5f);  // a change the MIDI file takes
    bool keptWhileSaving = false;
    t.fake.SaveMidiAnswer = [&](TfSaveMidi&) {
      keptWhileSaving = keptOverTheEnd();
      return int(TfSaveMidi::kCancel);
    };
    QTest::mouseClick(Child<QPushButton>(t.w, "btnSaveMidi"), Qt::LeftButton);
    QVERIFY(keptWhileSaving);
    QVERIFY(t.PlayUntil([&] { return t.Loaded() == "s1.mid" && t.fake.Engine.Playing; }, played));

    // s1 again: the open dialog of a channel's SoundFont is open while the song ends.
    const TMidiIO* again = MidiIO.get();
    bool keptWhileChoosing = false;
    t.fake.WhileOpenDialogShows = [&] { keptWhileChoosing = keptOverTheEnd(); };
    openSoundFontForChannel1("");  // cancelled
    t.fake.WhileOpenDialogShows = nullptr;
    QVERIFY(keptWhileChoosing);
    QVERIFY(MidiIO.get() == again);
    QVERIFY(t.PlayUntil([&] { return t.Loaded() == "s2.mid" && t.fake.Engine.Playing; }, played));
    QCOMPARE(shown.Shows, 3);
    t.w.Transport().btnStopClick();
  }

  void aStoredTopFolderThatIsGoneGivesWayToTheHome() {
    TTestHome home;
    LinkProgramData(home.DataFolder());
    TIniFile ini;
    ini.WriteString("Files", "Midifile", "");
    ini.WriteString("Files", "Top folder", (home / "gone").string());
    ini.WriteInteger("Options", "Current tab", kTabFiles);
    fs::create_directories(home.ConfigFile().parent_path());
    QVERIFY(ini.SaveToFile(home.ConfigFile()));
    TFakeEnv fake;
    TfSVMainWin2 w(fake.Make());
    w.FormCreate();
    w.CreateForms();
    w.show();
    TtabFilesFrame* tab = w.FilesTab();
    QCOMPARE(tab->TopDir, home.Home().string());
    QCOMPARE(TtabFilesFrame::ItemPath(Child<QTreeWidget>(*tab, "TreeView1")->currentItem()), home.Home().string());
    // The home folder's own button shows, the last of the path.
    const QString homeName = QString::fromStdString(home.Home().filename().string());
    QVERIFY(WaitFor([&] {
      if (Child<QTimer>(*tab, "Timer1")->isActive()) return false;
      for (QPushButton* b : tab->findChildren<QPushButton*>(QRegularExpression("^B[1-8]$")))
        if (b->isVisible() && b->text() == homeName) return true;
      return false;
    }));
    w.resize(1400, w.height());
    QCoreApplication::processEvents();
    SaveScreen(&w, "files_tab_top_folder_gone");
  }

  // At the window's normal size the strip of path buttons is narrow: it shows the end of a long
  // path, the listed folder last; the folders further up are on the "more" button's menu.
  void thePathButtonsShowTheEndOfTheListedFolder() {
    TFilesWindow t;
    const fs::path deep = t.songs / "rock" / "live" / "2024";
    fs::create_directories(deep);
    QTreeWidget* tree = t.Control<QTreeWidget>("TreeView1");
    QVERIFY(WaitFor([&] { return t.tab->FindTreeItem(tree->topLevelItem(0), deep.string()); }));
    QWidget* strip = t.Control<QWidget>("layPathButtons");
    QToolButton* more = t.Control<QToolButton>("btnPathMore");
    const auto shownCaptions = [&] {
      QStringList out;
      for (int k = 1; k <= 8; ++k) {
        auto* b = t.Control<QPushButton>(("B" + std::to_string(k)).c_str());
        if (b->isVisible()) {
          if (b->geometry().right() >= strip->width()) return QStringList{"cut: " + b->text()};
          out << b->text();
        }
      }
      return out;
    };
    QVERIFY(WaitFor([&] { return !t.Control<QTimer>("Timer1")->isActive(); }));
    for (int language = 0; language < kLanguageCount; ++language) {
      ChooseLanguage(t.w, language);
      QCoreApplication::processEvents();
      const QStringList shown = shownCaptions();
      QVERIFY2(shown.size() >= 2 && shown.endsWith("2024") && shown[shown.size() - 2] == "live",
               qPrintable(shown.join(" | ")));
      QVERIFY(more->isVisible());
      SaveScreen(&t.w, QString("files_tab_path_buttons_%1").arg(LanguageCode(language)));
    }
    ChooseLanguage(t.w, 0);
    // The menu holds the path from the root to the first shown button; the top folder is chosen.
    const QStringList folders = ChooseOnMenu(more, QString::fromStdString(t.songs.string()));
    QCOMPARE(folders.first(), QString("/"));
    QVERIFY(folders.contains(QString::fromStdString(t.songs.string())));
    QCOMPARE(TtabFilesFrame::ItemPath(tree->currentItem()), t.songs.string());
    // Room enough: every button of the path shows, from the root.
    t.w.resize(1900, t.w.height());
    QVERIFY(WaitFor([&] { return !t.Control<QTimer>("Timer1")->isActive(); }));
    QCoreApplication::processEvents();
    QVERIFY(!more->isVisible());
    QCOMPARE(shownCaptions().first(), QString("/"));
  }

  // Started with no tab open and as wide as the file tab needs: opening the tab resizes nothing,
  // and the buttons laid out while it was hidden show the end of the path behind "more".
  void thePathButtonsOfATabOpenedLaterReachEveryFolder() {
    fs::path deep;
    TFilesWindow t(false, 2, false, [&](TIniFile& ini) {
      deep = ini.ReadString("Files", "Selected folder", "") + "/rock/live/2024";
      fs::create_directories(deep);
      ini.WriteString("Files", "Selected folder", deep.string());
      ini.WriteInteger("Options", "Current tab", -1);
      ini.WriteInteger("Options", "Win width", 1126);
    });
    QVERIFY(WaitFor([&] { return !Child<QTimer>(t.w, "MainTimer1")->isActive() && !t.Control<QTimer>("Timer1")->isActive(); }));
    QVERIFY(!t.tab->isVisible());
    const int width = t.w.width();
    QTest::mouseClick(Child<QToolButton>(t.w, "btnPlaylist"), Qt::LeftButton);
    QVERIFY(t.tab->isVisible());
    QCoreApplication::processEvents();
    QCOMPARE(t.w.width(), width);
    SaveScreen(&t.w, "files_tab_opened_after_start");
    QToolButton* more = t.Control<QToolButton>("btnPathMore");
    QVERIFY(more->isVisible());
    QStringList shown;
    for (QPushButton* b : t.tab->findChildren<QPushButton*>(QRegularExpression("^B[1-8]$"))) {
      if (!b->isVisible()) continue;
      QVERIFY2(b->x() > more->geometry().right(), qPrintable(b->text() + " lies over \"more\""));
      shown << b->text();
    }
    QCOMPARE(shown.last(), QString("2024"));
    // The folders above are reached through "more".
    const QString songs = QString::fromStdString(t.songs.string());
    QVERIFY(!shown.contains(QString::fromStdString(t.songs.filename().string())));
    QVERIFY(ChooseOnMenu(more, songs).contains(songs));
    QCOMPARE(TtabFilesFrame::ItemPath(t.Control<QTreeWidget>("TreeView1")->currentItem()), t.songs.string());
  }

  // With the home as the tree's top, the program's own writes (the settings when a song opens, a
  // playlist saved) change nothing the tree or the list shows: no rebuild. A folder made in the
  // listed one does rebuild, keeping the folders opened, the listed folder and the focus; during
  // "Play files" the list plays on to its end.
  void theTreeIsRebuiltOnlyForWhatItShows() {
    TFilesWindow t(false, 2, true);
    QTreeWidget* tree = t.Control<QTreeWidget>("TreeView1");
    TListGrid* explorer = t.Control<TListGrid>("ExplGrid");
    QCOMPARE(t.tab->TopDir, t.home.Home().string());
    QVERIFY(WaitFor([&] { return !Child<QTimer>(t.w, "MainTimer1")->isActive() && !t.Control<QTimer>("Timer1")->isActive(); }));
    QTreeWidgetItem* data = TreeItemOf(tree, t.home.DataHome().string());
    QVERIFY(data != nullptr && TreeItemOf(tree, t.home.ConfigFile().parent_path().string()) != nullptr);
    data->setExpanded(true);
    t.w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&t.w));
    const int rebuilds = t.tab->Rebuilds();
    QTest::mouseDClick(explorer->viewport(), Qt::LeftButton, Qt::NoModifier,
                       explorer->visualRect(explorer->model()->index(0, kColName)).center());
    QCOMPARE(t.Loaded(), std::string("s1.mid"));
    t.w.Transport().StopPlayback();
    t.tab->AddToPlaylist({t.Path("s3.mid")});
    QVERIFY(t.tab->Durations().Pending() == 0 || WaitFor([&] { return t.tab->Durations().Pending() == 0; }));
    QTest::mouseClick(t.Control<QPushButton>("btnSaveList"), Qt::LeftButton);
    QVERIFY(ReadWholeFile(t.home.DataFolder() / "list.plst").find(t.Path("s3.mid")) != std::string::npos);
    QVERIFY(HoldsWhilePumping([&] { return t.tab->Rebuilds() == rebuilds; }, 500));

    explorer->setFocus();
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(explorer));
    fs::create_directory(t.songs / "new folder");
    QVERIFY(WaitFor([&] { return t.tab->Rebuilds() == rebuilds + 1 && !t.Control<QTimer>("Timer1")->isActive(); }));
    QVERIFY(TreeItemOf(tree, (t.songs / "new folder").string()) != nullptr);
    QCOMPARE(TtabFilesFrame::ItemPath(tree->currentItem()), t.songs.string());
    data = TreeItemOf(tree, t.home.DataHome().string());
    QVERIFY(data != nullptr && data->isExpanded());
    QVERIFY(!TreeItemOf(tree, t.home.ConfigFile().parent_path().parent_path().string())->isExpanded());
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(explorer));

    // "Play files" with a rebuild while the first song plays.
    std::vector<std::string> played;
    explorer->SelectRow(0);
    QTest::mouseClick(t.Control<QToolButton>("btnPlayExplorer"), Qt::LeftButton);
    QVERIFY(t.PlayUntil([&] { return !played.empty(); }, played));
    fs::create_directory(t.songs / "another folder");
    QVERIFY(t.PlayUntil([&] { return t.Stopped(); }, played));
    QVERIFY(t.tab->Rebuilds() >= rebuilds + 2);
    QCOMPARE(played, (std::vector<std::string>{"s1.mid", "s2.mid", "s3.mid"}));
  }

  void lengthsReadWhileASongPlaysTouchNothingOfIt() {
    TFilesWindow t;
    QVERIFY(WaitFor([&] { return !Child<QTimer>(t.w, "MainTimer1")->isActive() && t.tab->Durations().Pending() == 0; }));
    // Ten arrangements (half without a stored length) whose settings would change the master, the
    // effects, the strips and load a plug-in if they were read as songs, and ten MIDI files.
    const fs::path many = t.home / "many";
    fs::create_directories(many);
    std::string list;
    for (int i = 0; i < 10; ++i) {
      TMidiIO song;
      SmfBuilder b(1, 96);
      b.Track().Tempo(0, 400000).Program(0, 3, 40).Control(0, 3, 7, 20).NoteOn(0, 3, 50, 100).NoteOff(96, 3, 50)
          .NoteOn(0, 3, 52, 100).NoteOff(static_cast<uint32_t>(96 * (3 + i)), 3, 52);
      QVERIFY(ReadSmfBytes(song, b.Bytes()));
      FakeArrangementSettings settings;
      settings.master.Volume = 0.25f;
      settings.buses[FakeArrangementSettings::Slot(-1)].reverb.Enabled = true;
      settings.buses[FakeArrangementSettings::Slot(-1)].loudness = 0.7f;
      settings.buses[FakeArrangementSettings::Slot(-1)].vst = {{"/plugins/absent.so", true, 0}};
      const std::string arr = (many / ("a" + std::to_string(i) + ".svl")).string();
      QVERIFY(song.SaveArr(settings, false, arr));
      if (i % 2 == 1) {
        TIniFile ini;
        QVERIFY(ini.LoadFromFile(arr));
        ini.DeleteKey("MainSet", "Length");
        QVERIFY(ini.SaveToFile(arr));
      }
      const fs::path mid = many / ("m" + std::to_string(i) + ".mid");
      WriteWholeFile(mid, b.Bytes());
      list += arr + "\r\n" + mid.string() + "\r\n";
    }
    WriteWholeFile(t.home.DataFolder() / "many.plst", list);

    t.w.ReadMidiFile(t.Path("s1.mid"));
    const TMidiIO* song = MidiIO.get();
    const auto sf2 = [&t] {
      std::array<TSf2Riff*, 16> s{};
      for (int c = 0; c < 16; ++c)
        s[static_cast<size_t>(c)] = t.fake.Engine.SoundFonts.ChnlSF2[static_cast<size_t>(c)].load();
      return s;
    };
    const auto soundFonts = sf2();
    const auto maxVolume = ChnlMaxVolume;
    const auto ccValues = ChnlCCValues;
    const float masterVolume = t.fake.Engine.MasterVolume, masterLoudness = Loudness(-1);
    const bool masterReverb = MVerbs(-1).Enabled;
    const size_t plugins = AllVSTPlugins.Count();
    t.w.Transport().btnPlayClick();
    QVERIFY(t.fake.Engine.Playing);
    t.Control<QComboBox>("cePlayLists")->clear();
    t.tab->PlayLists = {"list.plst", "many.plst"};
    t.tab->PlayList = 1;
    t.tab->ReadPlaylist();
    QVERIFY(WaitFor([&] { return t.tab->Durations().Pending() == 0; }));
    QCOMPARE(t.tab->Entries().size(), size_t{20});
    for (const TPlaylistEntry& e : t.tab->Entries()) QVERIFY2(e.Length >= 1, e.Path.c_str());
    QVERIFY(MidiIO.get() == song);
    QCOMPARE(MidiIO->Filename, t.Path("s1.mid"));
    QVERIFY(sf2() == soundFonts);
    QVERIFY(ChnlMaxVolume == maxVolume);
    QVERIFY(std::memcmp(&ChnlCCValues, &ccValues, sizeof ccValues) == 0);
    QCOMPARE(t.fake.Engine.MasterVolume.load(), masterVolume);
    QCOMPARE(Loudness(-1).load(), masterLoudness);
    QCOMPARE(bool(MVerbs(-1).Enabled), masterReverb);
    QCOMPARE(AllVSTPlugins.Count(), plugins);
    // The song plays to its end.
    QVERIFY(WaitFor([&] { return !t.fake.Engine.Playing && !Child<QTimer>(t.w, "MainTimer1")->isActive(); }, 30000));
    QVERIFY(t.fake.Engine.EndReached || t.fake.Engine.PlaybackFinished);
  }

  // SIGTERM while a long list is read: timers are served meanwhile, and so is the signal, whose
  // closing ends the read; the program ends with 0, the settings naming the list chosen last and
  // still the song stored for it (nothing of the list showed yet).
  void aSignalWhileALongListIsReadEndsTheProgram() {
    TFilesWindow t;
    TMainSettings settings = t.w.StoredSettings();
    settings.PlaylistFile = t.Path("s1.mid");
    t.w.SetStoredSettings(settings);
    std::string list;
    for (int i = 0; i < 50000; ++i) list += t.Path("s1.mid") + "\r\n";
    WriteWholeFile(t.home.DataFolder() / "long.plst", list);
    TSignalCloser closer(&t.w);
    bool reading = false;
    int ticks = 0;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] {
      if (reading && ++ticks == 1) ::kill(::getpid(), SIGTERM);
    });
    tick.start(0);
    QTimer::singleShot(0, [&] {
      t.tab->PlayLists = {"list.plst", "long.plst", "other.plst"};
      t.tab->PlayList = 1;
      reading = true;
      t.tab->ReadPlaylist();
      reading = false;
    });
    QTimer::singleShot(20000, [] { QCoreApplication::exit(99); });
    QCOMPARE(QApplication::exec(), 0);
    QVERIFY(ticks > 0);
    QVERIFY(!t.w.isVisible());
    QVERIFY(t.tab->Entries().empty());
    QCOMPARE(t.tab->Durations().Pending(), 0);
    TIniFile written;
    QVERIFY(written.LoadFromFile(t.home.ConfigFile()));
    QCOMPARE(written.ReadString("Files", "Playlist", ""), std::string("long.plst"));
    QCOMPARE(written.ReadString("Files", "Playlist file", ""), t.Path("s1.mid"));
  }
};

SV_WIDGET_TEST_MAIN(FilesMainWindowTest)
#include "files_main_window_widgettest.moc"
