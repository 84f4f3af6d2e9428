// The SoundFont manager driven by clicks: removing entries (also the alternative, also while a
// song plays), its buttons, the alternative GM SoundFont, a new default, reinstalling a packed
// SoundFont through the trash and uninstalling one.
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "app/channel_strip.h"
#include "app/gui_render_host.h"
#include "app/main_window.h"
#include "app/tests/main_window_test_support.h"
#include "browser/preset_choosers.h"
#include "browser/soundfont_chooser.h"
#include "browser/soundfont_manager.h"
#include "browser/tests/preset_fonts.h"
#include "program/program_state.h"
#include "song/midi_io.h"
#include "song/tests/smf_builder.h"

using namespace sv;
using namespace sv::test;
namespace fs = std::filesystem;

namespace {

// Every program of bank 0 and the standard kit.
TPresetList GeneralMidi(const std::string& tag) {
  TPresetList out{{128, 0, tag + " Kit"}};
  for (int p = 0; p < 128; ++p) out.emplace_back(0, p, tag + " " + std::to_string(p));
  return out;
}

constexpr const char* kGuid = "{5A5A5A5A-1111-4222-8333-444444444444}";

// The manager's controls, found as the user finds them.
QListWidget* Entries(TfRemoveSF2* m) { return Child<QListWidget>(*m, "lbSoundFonts"); }
QPushButton* Button(TfRemoveSF2* m, const char* name) { return Child<QPushButton>(*m, name); }

// The main window whose packed-SoundFont uninstall a test may answer in its place.
struct TUninstallWindow : TfSVMainWin2 {
  using TfSVMainWin2::TfSVMainWin2;
  bool SFVXUninstall(const std::string& guid, bool askIf) override {
    return Uninstall ? Uninstall(guid, askIf) : TfSVMainWin2::SFVXUninstall(guid, askIf);
  }
  std::function<bool(const std::string& guid, bool askIf)> Uninstall;
};

// The window on SoundFont A (no program 50), the standard GM SoundFont of the data folder as the
// alternative, and listed beside A: P (program 50), a second GM SoundFont G and a packed K. The
// song plays program 50 on channel 1 for half a minute.
struct TWin {
  TWin() : w(fake.Make()) {
    WriteFont(home.DataFolder() / "Velorin2.sf2", GeneralMidi("Std"));
    WriteFont(home / "A.sf2", {{0, 0, "A Grand"}, {128, 0, "A Kit"}});
    WriteFont(home / "P.sf2", {{0, 50, "P Strings"}});
    WriteFont(home / "G.sf2", GeneralMidi("G"));
    WriteFont(home / "K.sfvx", {{0, 0, "K Grand"}}, kGuid);
    w.FormCreate();
    w.CreateForms();
    w.show();
    for (const char* name : {"A.sf2", "P.sf2", "G.sf2", "K.sfvx"}) Open(name);
    w.SoundFontController().ChangeDefSF2(Listed("A.sf2"), true);
  }
  std::string Path(const char* name) { return (home / name).string(); }
  TSf2Riff* Open(const char* name) {
    fake.OpenAnswers.push_back(QString::fromStdString(Path(name)));
    std::string current;
    return w.SoundFontController().OpenSf2Dlg(current, false);
  }
  TSf2Riff* Listed(const char* name) {
    PSF2Files e = fake.Engine.SoundFonts.SF2Files.Find(Path(name));
    return e ? e->FRiff.get() : nullptr;
  }
  void OpenSong() {
    SmfBuilder smf(1, 96);
    smf.Track().Program(0, 0, 50).NoteOn(0, 0, 60, 100).NoteOff(96 * 64, 0, 60);
    WriteWholeFile(home / "song.mid", smf.Bytes());
    QVERIFY(w.ReadMidiFile((home / "song.mid").string()));
  }
  TfRemoveSF2* Manager() { return w.SoundFontManager(); }
  // Opens the manager from its button and runs `drive` once it shows; the manager is closed after.
  void WithManager(const std::function<void(TfRemoveSF2*)>& drive) {
    TfRemoveSF2* m = Manager();
    QTimer::singleShot(0, m, [m, drive] {
      if (!WaitFor([m] { return m->isVisible(); })) return;
      drive(m);
      Button(m, "btnClose")->click();
    });
    w.btnManageSFsClick();
  }
  // The name of the channel's current preset, "-" for none.
  std::string PresetName(int ch) const {
    const RPresetDataPtr p = fake.Engine.SoundFonts.ChnlPresets[static_cast<size_t>(ch)].load();
    return p ? p->PresetName : "-";
  }

  TTestHome home;
  TFakeEnv fake;
  TUninstallWindow w;
};

// Makes the item of that path the only selected one.
void Select(TfRemoveSF2* m, const std::string& path) {
  const auto found = Entries(m)->findItems(QString::fromStdString(path), Qt::MatchExactly);
  QVERIFY(found.size() == 1);
  Entries(m)->setCurrentItem(found.front(), QItemSelectionModel::ClearAndSelect);
}

void ClickItem(QListWidget* list, const QString& text) {
  const auto found = list->findItems(text, Qt::MatchExactly);
  QVERIFY(found.size() == 1);
  list->scrollToItem(found.front());
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(found.front()).center());
}

QStringList Lines(QListWidget* list) {
  QStringList out;
  for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
  return out;
}

}  // namespace

class SoundFontManagerTest : public QObject {
  Q_OBJECT

 private slots:
  void buttonsFollowTheSelection() {
    TWin t;
    struct TCase {
      const char* file;  // nullptr: nothing selected
      bool remove, reinstall, standard;
    };
    const TCase cases[] = {
        {"A.sf2", false, false, true},   // the default stays
        {"P.sf2", true, false, true},    // a plain SoundFont
        {"K.sfvx", true, true, true},    // a packed one
        {"G.sf2", true, false, false},   // the alternative already
        {nullptr, false, false, false},  // nothing
    };
    t.WithManager([&](TfRemoveSF2* m) {
      Entries(m)->setCurrentRow(2);
      Button(m, "btnStandard")->click();
      for (const TCase& c : cases) {
        if (c.file != nullptr) Select(m, t.Path(c.file));
        else Entries(m)->clearSelection();
        const QString row = QString(c.file ? c.file : "none");
        QVERIFY2(Button(m, "btnRemove")->isEnabled() == c.remove, qPrintable(row));
        QVERIFY2(Button(m, "btnReinstall")->isEnabled() == c.reinstall, qPrintable(row));
        QVERIFY2(Button(m, "btnUninstall")->isEnabled() == c.reinstall, qPrintable(row));
        QVERIFY2(Button(m, "btnStandard")->isEnabled() == c.standard, qPrintable(row));
        QVERIFY2(Button(m, "btnAll")->isEnabled() == (c.file != nullptr), qPrintable(row));
      }
    });
  }

  void removeAllKeepsTheDefaultAndMovesChannelsToIt() {
    TWin t;
    t.OpenSong();
    TSf2Riff* p = t.Listed("P.sf2");
    // The list search found program 50 in P.
    QVERIFY(t.fake.Engine.SoundFonts.ChnlPresets[0].load() != nullptr &&
            t.fake.Engine.SoundFonts.ChnlPresets[0].load()->Sf2 == p);
    QCOMPARE(Child<QPushButton>(*t.w.ChannelStrips()[0], "btnPreset")->text(), QString("P Strings"));
    t.WithManager([&](TfRemoveSF2* m) {
      QCOMPARE(m->windowTitle(), Child<QPushButton>(t.w, "btnManageSFs")->text());
      QCOMPARE(Lines(Entries(m)), QStringList({QString::fromStdString(t.Path("A.sf2")),
                                                    QString::fromStdString(t.Path("P.sf2")),
                                                    QString::fromStdString(t.Path("G.sf2")),
                                                    QString::fromStdString(t.Path("K.sfvx"))}));
      QCOMPARE(Child<QGroupBox>(*m, "gbSTDSF2")->title(), QString("Alternative Default GM SoundFont: Velorin2.sf2"));
      // Not GM: nothing changes.
      Select(m, t.Path("P.sf2"));
      QString seen;
      AnswerNextBox("btnOK", &seen);
      Button(m, "btnStandard")->click();
      QCOMPARE(seen, QString("File is not GM type"));
      QCOMPARE(Child<QGroupBox>(*m, "gbSTDSF2")->title(), QString("Alternative Default GM SoundFont: Velorin2.sf2"));
      Select(m, t.Path("G.sf2"));
      Button(m, "btnStandard")->click();
      QVERIFY(t.fake.Engine.SoundFonts.AltGMRiff.load() == t.Listed("G.sf2"));
      QCOMPARE(Child<QGroupBox>(*m, "gbSTDSF2")->title(), QString("Alternative Default GM SoundFont: G.sf2"));
      SaveScreen(m, "remove_sf2");
      Button(m, "btnAll")->click();
      QCOMPARE(Entries(m)->selectedItems().size(), 4);
      Button(m, "btnRemove")->click();
      QCOMPARE(Lines(Entries(m)), QStringList({QString::fromStdString(t.Path("A.sf2"))}));
      // The alternative went: the standard GM SoundFont takes its place.
      QCOMPARE(Child<QGroupBox>(*m, "gbSTDSF2")->title(), QString("Alternative Default GM SoundFont: Velorin2.sf2"));
      QCOMPARE(Button(m, "btnRemove")->text(), QString("Remove from list"));
      QVERIFY(Button(m, "btnClose")->isEnabled() && Entries(m)->isEnabled());
    });
    QCOMPARE(t.fake.Engine.SoundFonts.SF2Files.Count(), 1);
    QVERIFY(t.fake.Engine.SoundFonts.AltGMRiff.load() == t.fake.Engine.SoundFonts.StdGMRiff.load());
    QCOMPARE(t.fake.Engine.SoundFonts.ExternalSoundFonts, std::vector<std::string>{t.Path("A.sf2")});
    // Channel 1 is on the default, its program found again down the chain (the standard GM).
    QVERIFY(t.fake.Engine.SoundFonts.ChnlSF2[0].load() == t.fake.Engine.SoundFonts.DefaultSF2Riff.load());
    QCOMPARE(t.PresetName(0), std::string("Std 50"));
    QVERIFY(MidiIO->ChnlProgs[0][0].P == t.fake.Engine.SoundFonts.ChnlPresets[0].load());
    QCOMPARE(Child<QPushButton>(*t.w.ChannelStrips()[0], "btnPreset")->text(), QString("Std 50"));
    QCOMPARE(Child<QLabel>(*t.w.ChannelStrips()[0], "laSoundFont")->text(), QString("A.sf2"));
    // The song plays on.
    t.w.Transport().btnPlayClick();
    QVERIFY(WaitFor([&] { return t.w.Transport().RenderHost().FollowTick() > 0; }, 20000));
    t.w.Transport().btnStopClick();
  }

  // The preset popup left open on P while the manager removes P: P is freed, and the popup's lines
  // are those of the SoundFont the channel's program comes from now.
  void aPresetPopupLeftOpenFollowsARemovedSoundFont() {
    TWin t;
    t.OpenSong();
    OpenPresetPopup(t.w, 0);
    QCOMPARE(Lines(Child<QListWidget>(*t.w.PresetsTree(), "lbAllPresets")), QStringList({"000:050 P Strings"}));
    t.WithManager([&](TfRemoveSF2* m) {
      Select(m, t.Path("P.sf2"));
      Button(m, "btnRemove")->click();
    });
    QVERIFY(!t.w.SoundFontController().HoldsRetiredSoundFonts());
    QCOMPARE(ClickFirstPresetLine(t.w, 0), QString());
    QCOMPARE(t.PresetName(0), std::string("A Grand"));
    SaveScreen(t.w.PresetsTree(), "presets_tree_removed_soundfont");
    t.w.PresetsTree()->close();
  }

  void removingWhileASongPlaysFreesAtTheEnd() {
    TWin t;
    t.OpenSong();
    t.w.Transport().btnPlayClick();
    QVERIFY(t.fake.Engine.Playing);
    QVERIFY(!Child<QPushButton>(t.w, "btnManageSFs")->isEnabled());
    QVERIFY(WaitFor([&] { return t.w.Transport().RenderHost().FollowTick() > 0; }, 20000));
    t.WithManager([&](TfRemoveSF2* m) {
      Select(m, t.Path("P.sf2"));
      Button(m, "btnRemove")->click();
    });
    QVERIFY(t.fake.Engine.SoundFonts.SF2Files.Find(t.Path("P.sf2")) == nullptr);
    QCOMPARE(t.PresetName(0), std::string("G 50"));  // found again by the list search
    // Voices of the run may still hold P's samples: it is freed when the run ends.
    QVERIFY(t.fake.Engine.Playing && t.w.SoundFontController().HoldsRetiredSoundFonts());
    const int tick = t.w.Transport().RenderHost().FollowTick();
    QVERIFY(WaitFor([&] { return t.w.Transport().RenderHost().FollowTick() > tick; }, 20000));
    t.w.Transport().btnStopClick();
    QVERIFY(!t.w.SoundFontController().HoldsRetiredSoundFonts());
    QVERIFY(Child<QPushButton>(t.w, "btnManageSFs")->isEnabled());
  }

  // The standard GM SoundFont is open as a global only; opening its file from a channel's
  // chooser must give that same object, which then stays when it is chosen again, made the
  // alternative or the default.
  void theStandardGMFileIsOneSoundFontHoweverItIsChosen() {
    TWin t;
    t.OpenSong();
    TSf2Riff* standard = t.fake.Engine.SoundFonts.StdGMRiff.load();
    QVERIFY(standard != nullptr &&
            t.fake.Engine.SoundFonts.SF2Files.Find(t.fake.Engine.SoundFonts.StdGMFile) == nullptr);
    TfSoundFonts* chooser = t.w.SoundFontChooser();
    QListWidget* fonts = Child<QListWidget>(*chooser, "lbSFonts");
    Child<QPushButton>(*t.w.ChannelStrips()[0], "btnSoundFont")->click();
    t.fake.OpenAnswers.push_back(QString::fromStdString(t.fake.Engine.SoundFonts.StdGMFile));
    ClickItem(fonts, "Open ...");
    QVERIFY(t.fake.Engine.SoundFonts.SF2Files.Held(
                t.fake.Engine.SoundFonts.SF2Files.Find(t.fake.Engine.SoundFonts.StdGMFile)) == standard);
    QVERIFY(t.fake.Engine.SoundFonts.ChnlSF2[0].load() == standard);
    QCOMPARE(t.PresetName(0), std::string("Std 50"));
    Child<QPushButton>(*t.w.ChannelStrips()[0], "btnSoundFont")->click();
    ClickItem(fonts, "Velorin2.sf2");
    QVERIFY(t.fake.Engine.SoundFonts.ChnlSF2[0].load() == standard &&
            t.fake.Engine.SoundFonts.StdGMRiff.load() == standard);
    QCOMPARE(t.PresetName(0), std::string("Std 50"));
    chooser->close();
    t.WithManager([&](TfRemoveSF2* m) {
      Select(m, t.fake.Engine.SoundFonts.StdGMFile);
      Button(m, "btnStandard")->click();
      QVERIFY(t.fake.Engine.SoundFonts.AltGMRiff.load() == standard);
      AnswerNextBox("btnYes");  // every channel, also the one with its own SoundFont
      m->lbSoundFontsDblClick();
    });
    QVERIFY(t.fake.Engine.SoundFonts.DefaultSF2Riff.load() == standard &&
            t.fake.Engine.SoundFonts.ChnlSF2[0].load() == standard);
    QCOMPARE(t.PresetName(0), std::string("Std 50"));
  }

  // An arrangement whose channel plays the standard GM SoundFont, open only as a global, takes
  // that object when it is opened again.
  void anArrangementsChannelSoundFontIsTheOpenOne() {
    TWin t;
    t.OpenSong();
    TSf2Riff* standard = t.fake.Engine.SoundFonts.StdGMRiff.load();
    QVERIFY(t.w.SoundFontController().ChangeChnlSF2(standard, 0));
    const std::string arr = (t.home / "song.svl").string();
    t.fake.SaveAnswers.push_back(QString::fromStdString(arr));
    Child<QAction>(t.w, "SaveArrAs")->trigger();
    QVERIFY(fs::exists(arr));
    t.OpenSong();
    QVERIFY(t.fake.Engine.SoundFonts.ChnlSF2[0].load() != standard);
    QVERIFY(t.w.ReadMidiFile(arr));
    QVERIFY(t.fake.Engine.SoundFonts.ChnlSF2[0].load() == standard &&
            t.fake.Engine.SoundFonts.StdGMRiff.load() == standard);
    QVERIFY(t.fake.Engine.SoundFonts.SF2Files.Held(
                t.fake.Engine.SoundFonts.SF2Files.Find(t.fake.Engine.SoundFonts.StdGMFile)) == standard);
    QCOMPARE(t.PresetName(0), std::string("Std 50"));
  }

  // A cache build processes events: Remove and Uninstall of the SoundFont it reads wait for it,
  // while a song plays.
  void theSoundFontABuildReadsStaysUntilTheBuildEnds() {
    TWin t;
    t.OpenSong();
    t.w.Transport().btnPlayClick();
    QVERIFY(WaitFor([&] { return t.w.Transport().RenderHost().FollowTick() > 0; }, 20000));
    TSf2Riff* k = t.Listed("K.sfvx");
    std::chrono::steady_clock::time_point now{};
    t.w.SoundFontController().CacheHooks.Now = [&] { return now += std::chrono::milliseconds(600); };
    int progress = 0;
    t.WithManager([&](TfRemoveSF2* m) {
      t.w.SoundFontController().CacheHooks.Progress = [&](int, int) {
        ++progress;
        QVERIFY(!Button(m, "btnRemove")->isEnabled() && !Button(m, "btnUninstall")->isEnabled() && !Entries(m)->isEnabled());
        Button(m, "btnRemove")->click();
        Button(m, "btnUninstall")->click();
        QVERIFY(t.Listed("K.sfvx") == k);
      };
      Select(m, t.Path("K.sfvx"));
      AnswerNextBox("btnYes");
      Button(m, "btnReinstall")->click();
      QVERIFY(Button(m, "btnRemove")->isEnabled() && Entries(m)->isEnabled());
    });
    QVERIFY(progress > 0);
    QVERIFY(t.Listed("K.sfvx") == k && fs::exists(t.Path("K.sfvx")) && k->CacheIsOpen());
    QVERIFY(t.fake.Engine.Playing);
    t.w.Transport().btnStopClick();
  }

  // A program change that raced the retiring of a vanished file may leave the channel on its
  // preset: once the run ends the channel is pointed away before the SoundFont goes.
  void aVanishedFileRetiredDuringPlaybackLeavesNoPreset() {
    TWin t;
    t.OpenSong();
    const RPresetDataPtr fromP = t.fake.Engine.SoundFonts.ChnlPresets[0].load();
    QVERIFY(fromP != nullptr && fromP->Sf2 == t.Listed("P.sf2"));
    t.w.Transport().btnPlayClick();
    QVERIFY(WaitFor([&] { return t.w.Transport().RenderHost().FollowTick() > 0; }, 20000));
    fs::remove(t.Path("P.sf2"));
    TfSoundFonts* chooser = t.w.SoundFontChooser();
    QListWidget* fonts = Child<QListWidget>(*chooser, "lbSFonts");
    Child<QPushButton>(*t.w.ChannelStrips()[0], "btnSoundFont")->click();
    QVERIFY(t.fake.Engine.SoundFonts.SF2Files.Find(t.Path("P.sf2")) == nullptr);
    QCOMPARE(t.PresetName(0), std::string("G 50"));
    // What the render thread's program change writes when it looked the channel up before.
    MidiIO->ChnlProgs[0][0].P = fromP;
    t.fake.Engine.SoundFonts.ChnlPresets[0] = fromP;
    QVERIFY(t.w.SoundFontController().HoldsRetiredSoundFonts());
    t.w.Transport().btnStopClick();
    QVERIFY(!t.w.SoundFontController().HoldsRetiredSoundFonts());
    QVERIFY(t.fake.Engine.SoundFonts.ChnlPresets[0].load() != fromP && MidiIO->ChnlProgs[0][0].P != fromP);
    QCOMPARE(t.PresetName(0), std::string("G 50"));
    chooser->SetHeight();
    QCOMPARE(fonts->currentItem()->text(), QString("G.sf2"));
    chooser->close();
  }

  void escapeChangesNothingDoubleClickSetsTheDefault() {
    TWin t;
    t.WithManager([&](TfRemoveSF2* m) {
      Select(m, t.Path("P.sf2"));
      QTest::keyClick(m, Qt::Key_Escape);
      QVERIFY(!m->isVisible());
    });
    QCOMPARE(t.fake.Engine.SoundFonts.SF2Files.Count(), 4);
    t.WithManager([&](TfRemoveSF2* m) {
      fs::remove(t.Path("G.sf2"));
      const QPoint at = Entries(m)->visualItemRect(Entries(m)->item(1)).center();
      QTest::mouseClick(Entries(m)->viewport(), Qt::LeftButton, {}, at);
      QTest::mouseDClick(Entries(m)->viewport(), Qt::LeftButton, {}, at);
      // The new default stays listed.
      QVERIFY(!Button(m, "btnRemove")->isEnabled());
    });
    // The file that went meanwhile left the list when the manager closed.
    QVERIFY(t.fake.Engine.SoundFonts.SF2Files.Find(t.Path("G.sf2")) == nullptr);
    QVERIFY(t.fake.Engine.SoundFonts.DefaultSF2Riff.load() == t.Listed("P.sf2"));
    QCOMPARE(t.fake.Engine.SoundFonts.DefaultSf2File, t.Path("P.sf2"));
    QCOMPARE(Child<QPushButton>(t.w, "btnChooseSF2")->text(), QString("P.sf2"));
  }

  void reinstallGoesThroughTheTrash() {
    TWin t;
    TSf2Riff* k = t.Listed("K.sfvx");
    QVERIFY(k != nullptr && fs::exists(k->CacheFile));
    const fs::path trashed = t.home.DataHome() / "Trash" / "files" / fs::path(k->CacheFile).filename();
    const auto built = fs::last_write_time(k->CacheFile);
    QString seen;
    t.WithManager([&](TfRemoveSF2* m) {
      Select(m, t.Path("K.sfvx"));
      // No: the cache stays as it is.
      AnswerNextBox("btnNo", &seen);
      Button(m, "btnReinstall")->click();
      QCOMPARE(seen, QString("The extracted file exists. Overwrite?"));
      QVERIFY(fs::last_write_time(k->CacheFile) == built && !fs::exists(trashed));
      // Yes: the old cache goes to the trash, a new one is built.
      AnswerNextBox("btnYes");
      Button(m, "btnReinstall")->click();
      QVERIFY(fs::exists(trashed) && fs::exists(k->CacheFile) && k->CacheIsOpen());
      // A trash that cannot be made: the cache stays in use.
      fs::remove_all(t.home.DataHome() / "Trash");
      WriteWholeFile(t.home.DataHome() / "Trash", std::string("no folder"));
      const auto rebuilt = fs::last_write_time(k->CacheFile);
      AnswerNextBox("btnYes");
      AnswerNextBox("btnOK", &seen);
      Button(m, "btnReinstall")->click();
      QCOMPARE(seen, QString("File is in use and cannot be reinstalled now."));
      QVERIFY(fs::last_write_time(k->CacheFile) == rebuilt && k->CacheIsOpen());
    });
  }

  void uninstall() {
    TWin t;
    std::vector<std::string> asked;
    t.w.Uninstall = [&](const std::string& guid, bool askIf) {
      asked.push_back(guid);
      if (askIf) t.w.SoundFontController().RemoveListedSoundFont(t.Path("K.sfvx"));
      return askIf;
    };
    t.w.SoundFontController().ChangeDefSF2(t.Listed("K.sfvx"), true);
    t.WithManager([&](TfRemoveSF2* m) {
      // Refused for the default, also when asked directly.
      Select(m, t.Path("K.sfvx"));
      QVERIFY(!Button(m, "btnUninstall")->isEnabled());
      QString seen;
      AnswerNextBox("btnOK", &seen);
      m->btnUninstallClick();
      QCOMPARE(seen, QString("You cannot uninstall the Default SoundFont"));
      QVERIFY(asked.empty());
    });
    t.w.SoundFontController().ChangeDefSF2(t.Listed("A.sf2"), true);
    t.WithManager([&](TfRemoveSF2* m) {
      Select(m, t.Path("K.sfvx"));
      Button(m, "btnUninstall")->click();
      QCOMPARE(Lines(Entries(m)).size(), 3);
      QCOMPARE(Entries(m)->currentItem()->text(), QString::fromStdString(t.Path("G.sf2")));
    });
    QCOMPARE(asked, std::vector<std::string>{kGuid});
    QVERIFY(!fs::exists(t.Path("K.sfvx")));
    QVERIFY(fs::exists(t.home.DataHome() / "Trash" / "files" / "K.sfvx"));
    QVERIFY(std::find(t.fake.Engine.SoundFonts.ExternalSoundFonts.begin(),
                      t.fake.Engine.SoundFonts.ExternalSoundFonts.end(),
                      t.Path("K.sfvx")) == t.fake.Engine.SoundFonts.ExternalSoundFonts.end());
  }
};

SV_WIDGET_TEST_MAIN(SoundFontManagerTest)
#include "soundfont_manager_widgettest.moc"
