// Start-up of the main window: folders, the SoundFont list, the default SoundFont, the stored
// settings and the encoder libraries.
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "app/file_association.h"
#include "app/main_window.h"
#include "app/tests/main_window_test_support.h"
#include "browser/files_tab_frame.h"
#include "common/app_state.h"
#include "common/ini_file.h"
#include "platform/folders.h"
#include "platform/system_info.h"
#include "program/encoder_loaders.h"
#include "program/program_state.h"
#include "program/settings_store.h"
#include "soundfont/gm_soundfonts.h"

using namespace sv;
using namespace sv::test;

namespace {

// The ini starts empty rather than from the file on disk, so each call replaces the stored
// settings as a whole. The two entries are written before fill runs, so a test can override them,
// as clearAndShiftReadNothing does with tab 2. Call it before FormCreate, which is where the
// window picks the settings up.
void WriteSettings(const TTestHome& home, const std::function<void(TIniFile&)>& fill) {
  TIniFile ini;
  ini.WriteString("Files", "Midifile", "");
  ini.WriteInteger("Options", "Current tab", -1);
  fill(ini);
  std::filesystem::create_directories(home.ConfigFile().parent_path());
  QVERIFY(ini.SaveToFile(home.ConfigFile()));
}

// Reads the file from disk at each call, so a test sees what the window really saved. The result
// of the load is not checked here; the callers pass a default such as 99 that differs from the
// expected value, so a missing entry fails the comparison.
TIniFile StoredSettings(const TTestHome& home) {
  TIniFile ini;
  ini.LoadFromFile(home.ConfigFile());
  return ini;
}

}  // namespace

// Each block here prepares a home folder on disk first, then the fake environment, then the
// window, and checks what FormCreate made of them. The window is declared last, so it is destroyed
// before the environment and the folder it works with.
class StartupTest : public QObject {
  Q_OBJECT

 private slots:
  // These are globals that outlive a window. Qt Test calls init before every test function and
  // every data row, so a format chosen by one row of missingEncodersFallBackToWav does not leak
  // into the next.
  void init() {
    Offline = false;
    NewVersionAvailable = false;
    OutputFormat = 0;
  }

  void dataFolderIsTheUsersWhenItExists() {
    {
      TTestHome home(true);
      WriteFixtureSoundFont(home.DataFolder() / "Velorin2.sf2");
      TFakeEnv fake;
      TfSVMainWin2 w(fake.Make());
      w.FormCreate();
      // DataPath carries a trailing slash while DataFolder() gives none, hence the added "/". Code
      // that appends a file name to DataPath relies on that slash.
      QCOMPARE(DataPath, home.DataFolder().string() + "/");
      QCOMPARE(AppDataPath, DataPath);
      // AppPath lies under the cache folder, apart from the data. The test never creates it, so
      // the directory check that follows proves that start-up did.
      QCOMPARE(AppPath, (home / "cache" / "Phonaris").string() + "/");
      QVERIFY(std::filesystem::is_directory(AppPath));
      QCOMPARE(fake.Engine.SoundFonts.DefaultSf2File, (home.DataFolder() / "Velorin2.sf2").string());
      // The association names the running program: there is no program in the data folder.
      const std::string desktop = ReadWholeFile(ArrangementDesktopFile(home.DataHome()));
      QVERIFY(desktop.find(DesktopExecLine(QCoreApplication::applicationFilePath().toStdString())) != std::string::npos);
      // The desktop's databases are asked to take the new files in (through the fake's tools).
      const std::vector<std::string> tools = {"update-mime-database " + (home.DataHome() / "mime").string(),
                                              "update-desktop-database " + (home.DataHome() / "applications").string()};
      // The whole vector is compared, so the order counts as well: the MIME database first, then
      // the desktop database, and no further tool.
      QVERIFY(fake.ToolsRun == tools);
    }
    {
      TTestHome home(false);
      TFakeEnv fake;
      TfSVMainWin2 w(fake.Make());
      w.FormCreate();
      // With no data folder of the user's, DataPath falls back to the program's own folder. This
      // block writes no SoundFont, so the loaded standard one checked below has to come from
      // there.
      QCOMPARE(DataPath, ProgramFolder() + "/");
      QCOMPARE(AppDataPath, DataPath);
      QVERIFY(!w.Terminated());
      QVERIFY(fake.Engine.SoundFonts.StdGMRiff.load() != nullptr &&
              fake.Engine.SoundFonts.StdGMRiff.load()->IsLoaded());
    }
  }

  void firstStartMakesTheDataFolderThatPlaylistsGoTo() {
    TTestHome home(false);
    // The program folder as installed: its shipped data, and no right to write there.
    const std::filesystem::path program = home / "program";
    std::filesystem::create_directories(program);
    WriteFixtureSoundFont(program / "Velorin2.sf2");
    WriteFixtureSong(program / "33H_R&P.mid");
    // Read and execute let the folder be listed and its files opened, but nothing can be created
    // in it. A playlist or setting written next to the program would therefore fail instead of
    // passing unnoticed. The call replaces all earlier permission bits.
    std::filesystem::permissions(program, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    // Runs before the window exists, because FormCreate decides on DataPath by what is there at
    // that moment. The checks below expect the shipped SoundFont and song under the data folder,
    // not under the program folder.
    QVERIFY(SetUpDataFolder(program.string()));
    {
      TFakeEnv fake;
      TfSVMainWin2 w(fake.Make());
      w.FormCreate();
      w.CreateForms();
      w.show();
      QCOMPARE(DataPath, home.DataFolder().string() + "/");
      QCOMPARE(fake.Engine.SoundFonts.DefaultSf2File, (home.DataFolder() / "Velorin2.sf2").string());
      QVERIFY(fake.Engine.SoundFonts.DefaultSF2Riff.load() != nullptr &&
              fake.Engine.SoundFonts.DefaultSF2Riff.load()->IsLoaded());
      // No settings were stored in this home, so the start file is the shipped song, already under
      // its path in the data folder.
      QCOMPARE(Midifile, (home.DataFolder() / "33H_R&P.mid").string());
      TtabFilesFrame* tab = w.FilesTab();
      // The order matters: the first click begins a new list, the name is typed, and accepting it
      // makes "mine" the list that AddToPlaylist fills. Saving then clears PlayListChanged and
      // writes mine.plst into the data folder.
      tab->btnNewPlaylistClick();
      Child<QLineEdit>(*tab, "edNewPList")->setText("mine");
      tab->btnAcceptNewClick();
      QVERIFY(tab->AddToPlaylist({Midifile}));
      tab->btnSaveListClick();
      QVERIFY(!tab->PlayListChanged);
      QVERIFY(ReadWholeFile(home.DataFolder() / "mine.plst").find(Midifile) != std::string::npos);
      w.close();
    }
    // Removing entries from a folder needs write permission on it, so the rights are given back
    // before the home goes away.
    std::filesystem::permissions(program, std::filesystem::perms::owner_all);
  }

  // The counterpart of the first test: once the data folder holds a file named sonavell64, the
  // desktop entry names that file and no longer the running test program.
  void associationNamesTheDataFoldersProgram() {
    TTestHome home(true);
    WriteFixtureSoundFont(home.DataFolder() / "Velorin2.sf2");
    WriteWholeFile(home.DataFolder() / "sonavell64", "#!/bin/sh\n");
    TFakeEnv fake;
    TfSVMainWin2 w(fake.Make());
    w.FormCreate();
    const std::string desktop = ReadWholeFile(ArrangementDesktopFile(home.DataHome()));
    QVERIFY(desktop.find("Exec=" + DesktopExecLine((home.DataFolder() / "sonavell64").string())) != std::string::npos);
  }

  // The list is expected to hold the data folder's packed files in name order, a before b although
  // b was written first, followed by the accepted externals in their stored order. Velorin2.sf2 is
  // not in it, although it is the default.
  void soundFontListTakesValidExternalsOnly() {
    TTestHome home;
    WriteFixtureSoundFont(home.DataFolder() / "Velorin2.sf2");
    WritePackedFixtureSoundFont(home.DataFolder() / "b.sfvx", "{11111111-2222-3333-4444-555555555555}");
    WritePackedFixtureSoundFont(home.DataFolder() / "a.sfvx", "{aaaaaaaa-2222-3333-4444-555555555555}");
    std::filesystem::create_directories(home / "ext");
    // The same GUID as a.sfvx, without braces and in upper case: already installed.
    WritePackedFixtureSoundFont(home / "ext" / "twin.sfvx", "AAAAAAAA-2222-3333-4444-555555555555");
    WritePackedFixtureSoundFont(home / "ext" / "noguid.sfvx", "");
    std::vector<std::string> valid;
    for (int i = 0; i < 12; ++i) {
      // The names count down, from s11.sf2 for i = 0 to s0.sf2 for i = 11, so sorting the
      // externals by name would break the expected order.
      const auto p = home / "ext" / ("s" + std::to_string(11 - i) + ".sf2");
      WriteFixtureSoundFont(p);
      valid.push_back(p.string());
    }
    valid.push_back((home / "ext" / "noguid.sfvx").string());
    WriteSettings(home, [&](TIniFile& ini) {
      int n = 1;
      // Keys run from 1 to 17: three entries to be rejected, thirteen valid ones at 4 to 16, and
      // one repeat. Passing 9 matters, since keys sorted as text would put "10" before "2".
      auto add = [&](const std::string& p) { ini.WriteString("External SoundFonts", std::to_string(n++), p); };
      add((home / "ext" / "gone.sf2").string());
      add((home.DataFolder() / "b.sfvx").string());
      add((home / "ext" / "twin.sfvx").string());
      for (const auto& p : valid) add(p);
      // The first valid path a second time; the list must keep only its first appearance.
      add(valid.front());
    });
    TFakeEnv fake;
    {
      TfSVMainWin2 w(fake.Make());
      w.FormCreate();
      std::vector<std::string> expected = {(home.DataFolder() / "a.sfvx").string(), (home.DataFolder() / "b.sfvx").string()};
      expected.insert(expected.end(), valid.begin(), valid.end());
      // Fifteen paths in all, two from the data folder and thirteen externals. The missing file,
      // the one already in the data folder, the twin GUID and the repeat have dropped out.
      QCOMPARE(fake.Engine.SoundFonts.SF2Files.Paths(), expected);
      QCOMPARE(fake.Engine.SoundFonts.ExternalSoundFonts, valid);
      QCOMPARE(fake.Engine.SoundFonts.DefaultSf2File, (home.DataFolder() / "Velorin2.sf2").string());
      w.close();
    }
    // Read after close and after the window is gone, so this is the saved state: the rejected
    // entries have left the settings file too.
    const auto written = ReadExternalSoundFontsFrom(home);
    QCOMPARE(written, valid);
  }

  void defaultSoundFontChoices() {
    // A stored default without a folder lies in the data folder.
    {
      TTestHome home;
      WriteFixtureSoundFont(home.DataFolder() / "Velorin2.sf2");
      WriteFixtureSoundFont(home.DataFolder() / "mine.sf2");
      WriteSettings(home, [](TIniFile& ini) { ini.WriteString("Files", "Default SoundFont", "mine.sf2"); });
      TFakeEnv fake;
      TfSVMainWin2 w(fake.Make());
      w.FormCreate();
      QCOMPARE(fake.Engine.SoundFonts.DefaultSf2File, (home.DataFolder() / "mine.sf2").string());
      QCOMPARE(fake.Engine.SoundFonts.DefaultSF2Riff.load()->FileName, fake.Engine.SoundFonts.DefaultSf2File);
      QCOMPARE(Child<QPushButton>(w, "btnChooseSF2")->text(), QString("mine.sf2"));
    }
    // A stored default that is gone, without the standard GM SoundFont: the first listed one.
    {
      TTestHome home;
      WritePackedFixtureSoundFont(home.DataFolder() / "free.sfvx", "{aaaaaaaa-2222-3333-4444-555555555555}");
      WriteSettings(home, [&](TIniFile& ini) { ini.WriteString("Files", "Default SoundFont", (home / "gone.sf2").string()); });
      TFakeEnv fake;
      TfSVMainWin2 w(fake.Make());
      w.FormCreate();
      QCOMPARE(fake.Engine.SoundFonts.DefaultSf2File, (home.DataFolder() / "free.sfvx").string());
      // Compares addresses, not contents: the default must be the very object held by its list
      // entry, not a second load of the same file.
      QVERIFY(fake.Engine.SoundFonts.DefaultSF2Riff.load() ==
              fake.Engine.SoundFonts.SF2Files.Find(fake.Engine.SoundFonts.DefaultSf2File)->FRiff.get());
    }
    // A default without samples gives way to the standard GM SoundFont: name and object agree.
    {
      TTestHome home;
      WriteFixtureSoundFont(home.DataFolder() / "Velorin2.sf2");
      WriteBrokenSoundFont(home.DataFolder() / "broken.sf2");
      WriteSettings(home, [](TIniFile& ini) { ini.WriteString("Files", "Default SoundFont", "broken.sf2"); });
      TFakeEnv fake;
      TfSVMainWin2 w(fake.Make());
      w.FormCreate();
      QCOMPARE(fake.Engine.SoundFonts.DefaultSf2File, fake.Engine.SoundFonts.StdGMFile);
      // Checking the name alone would miss a default that is renamed but still points to the
      // broken file's object, so both are compared.
      QVERIFY(fake.Engine.SoundFonts.DefaultSF2Riff.load() == fake.Engine.SoundFonts.StdGMRiff.load());
    }
    // No SoundFont at all: the user chooses one, or the program ends without a window.
    {
      TTestHome home;
      TFakeEnv fake;
      fake.OpenAnswers = {""};
      TfSVMainWin2 w(fake.Make());
      w.FormCreate();
      QVERIFY(w.Terminated());
      // Exactly one request: after a dialog without a choice FormCreate gives up and does not ask
      // again.
      QCOMPARE(fake.OpenRequests.size(), size_t{1});
      QCOMPARE(fake.OpenRequests[0].Title, QString("Choose Default SoundFont"));
      QVERIFY(fake.OpenRequests[0].Filter.contains("*.sfvx *.sf2"));
    }
    {
      TTestHome home;
      WriteFixtureSoundFont(home / "chosen.sf2");
      TFakeEnv fake;
      fake.OpenAnswers = {QString::fromStdString((home / "chosen.sf2").string())};
      TfSVMainWin2 w(fake.Make());
      w.FormCreate();
      QVERIFY(!w.Terminated());
      QCOMPARE(fake.Engine.SoundFonts.DefaultSf2File, (home / "chosen.sf2").string());
      QVERIFY(fake.Engine.SoundFonts.DefaultSF2Riff.load() ==
              fake.Engine.SoundFonts.SF2Files.Find(fake.Engine.SoundFonts.DefaultSf2File)->FRiff.get());
      // The chosen file lies outside the data folder, so it also joins the external SoundFonts.
      QCOMPARE(fake.Engine.SoundFonts.ExternalSoundFonts,
               std::vector<std::string>{fake.Engine.SoundFonts.DefaultSf2File});
      // The window has not been closed yet, so the choice must already have been saved during
      // FormCreate.
      QCOMPARE(StoredSettings(home).ReadString("Files", "Default SoundFont", ""),
               fake.Engine.SoundFonts.DefaultSf2File);
    }
  }

  void clearAndShiftReadNothing_data() {
    QTest::addColumn<bool>("shift");
    QTest::newRow("/clear") << false;
    QTest::newRow("Shift") << true;
  }
  void clearAndShiftReadNothing() {
    QFETCH(bool, shift);
    TTestHome home;
    WriteFixtureSoundFont(home.DataFolder() / "Velorin2.sf2");
    WriteFixtureSong(home.DataFolder() / "33H_R&P.mid");
    // Each stored option differs from its default (tab 2 against -1, sort mode 3 against 0, mute
    // true against false), so a value that was read in spite of the switch shows up.
    WriteSettings(home, [](TIniFile& ini) {
      ini.WriteInteger("Options", "Current tab", 2);
      ini.WriteInteger("Options", "Explorer File Sort Mode", 3);
      ini.WriteBool("Options", "Mute Chnl4", true);
      ini.WriteString("Karaoke", "Font", "Serif");
    });
    TFakeEnv fake;
    fake.Shift = shift;
    // Each row uses just one of the two triggers, so each has to work by itself.
    if (!shift) fake.Arguments = {"/clear"};
    {
      TfSVMainWin2 w(fake.Make());
      w.FormCreate();
      QVERIFY(!ReadSettings);
      QCOMPARE(CurrentTab, kNoTab);
      QVERIFY(!MuteChnl4);
      QCOMPARE(Midifile, (home.DataFolder() / "33H_R&P.mid").string());  // /clear is never the start file
      w.close();
    }
    // Closing writes the settings in use: the defaults replace the stored values.
    const TIniFile ini = StoredSettings(home);
    QCOMPARE(ini.ReadInteger("Options", "Current tab", 99), -1);
    QCOMPARE(ini.ReadInteger("Options", "Explorer File Sort Mode", 99), 0);
    // The default passed here is true, so a missing entry would fail just as a wrong one does.
    QCOMPARE(ini.ReadBool("Options", "Mute Chnl4", true), false);
    QCOMPARE(ini.ReadString("Karaoke", "Font", ""), std::string("Serif"));  // other sections stay
  }

  void missingEncodersFallBackToWav_data() {
    QTest::addColumn<int>("format");
    // Format 0 gets no row, as it is the one the others fall back to.
    for (int f = 1; f < 5; ++f) QTest::newRow(std::to_string(f).c_str()) << f;
  }
  void missingEncodersFallBackToWav() {
    QFETCH(int, format);
    TTestHome home;
    WriteFixtureSoundFont(home.DataFolder() / "Velorin2.sf2");
    WriteSettings(home, [format](TIniFile& ini) { ini.WriteInteger("Files", "Output format", format); });
    TFakeEnv fake;
    fake.Encoders[format] = false;
    {
      TfSVMainWin2 w(fake.Make());
      w.FormCreate();
      // Only the format whose library was withdrawn may be marked unavailable; one missing encoder
      // must not affect the other four.
      for (int f = 0; f < 5; ++f) QCOMPARE(OutputFormatAvailable[f], f != format);
      QCOMPARE(OutputFormat, 0);
      w.close();
    }
    QCOMPARE(StoredSettings(home).ReadInteger("Files", "Output format", 99), 0);
    // With its library the format stays chosen.
    TFakeEnv all;
    // The first window saved format 0 on closing, so the wanted format is stored again. It is
    // written after the constructor and before FormCreate: the format can only arrive if
    // FormCreate is what reads the settings.
    TfSVMainWin2 w(all.Make());
    WriteSettings(home, [format](TIniFile& ini) { ini.WriteInteger("Files", "Output format", format); });
    w.FormCreate();
    QCOMPARE(OutputFormat, format);
  }

 private:
  // Drops the numbered keys and keeps the paths in the order the section returns them, which the
  // comparison with the expected list depends on.
  static std::vector<std::string> ReadExternalSoundFontsFrom(const TTestHome& home) {
    std::vector<std::string> out;
    for (auto& [k, v] : StoredSettings(home).ReadSectionValues("External SoundFonts")) out.push_back(v);
    return out;
  }
};

// A class with Q_OBJECT in a .cpp file needs its generated moc code in the same translation unit,
// hence the include after it.
SV_WIDGET_TEST_MAIN(StartupTest)
#include "startup_widgettest.moc"
