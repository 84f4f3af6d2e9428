// Choosing SoundFonts and presets by the user's clicks: the open dialog's rules, the SoundFont
// chooser of a strip and of the default, the preset list and the preset tree with its grid.
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include "app/channel_strip.h"
#include "app/gui_render_host.h"
#include "app/languages.h"
#include "app/main_window.h"
#include "app/tests/main_window_test_support.h"
#include "browser/preset_choosers.h"
#include "browser/soundfont_chooser.h"
#include "browser/soundfont_manager.h"
#include "browser/tests/preset_fonts.h"
#include "common/common_names.h"
#include "common/ini_file.h"
#include "program/program_state.h"
#include "song/midi_io.h"
#include "song/tests/smf_builder.h"

using namespace sv;
using namespace sv::test;

namespace {

const TPresetList kMain{{0, 0, "Grand"}, {0, 4, "EPiano"}, {0, 40, "Violin"}, {1, 40, "Violin Two"},
                        {0, 8, "Celesta"}, {128, 0, "Kit"}, {128, 25, "TR Kit"}};
const TPresetList kOther(const std::string& tag) { return {{0, 4, tag + " EPiano"}, {0, 40, tag + " Violin"}, {128, 0, tag + " Kit"}}; }

// The main window on SoundFont A, chosen at the start, with B, C and D beside it; the song has
// channels 1 (program 4, then 40 in bar 2), 3 (program 40) and 10 (drums). With stockSet, A is the
// standard GM SoundFont of the data folder instead, the default from the start, as the program is
// set up.
struct TWin {
  explicit TWin(bool stockSet = false) : w(fake.Make()) {
    if (stockSet) {
      WriteFont(home.DataFolder() / "Velorin2.sf2", kMain);
    } else {
      WriteFont(home / "A.sf2", kMain);
      fake.OpenAnswers = {QString::fromStdString(Path("A.sf2"))};
    }
    WriteFont(home / "B.sf2", kOther("B"));
    WriteFont(home / "C.sf2", kOther("C"));
    WriteFont(home / "D.sf2", {{0, 4, "D EPiano"}});
    w.FormCreate();
    w.CreateForms();
    w.show();
  }
  std::string Path(const char* name) { return (home / name).string(); }
  TSf2Riff* Open(const char* name) {
    fake.OpenAnswers.push_back(QString::fromStdString(Path(name)));
    std::string current;
    return w.SoundFontController().OpenSf2Dlg(current, false);
  }
  void OpenSong() {
    SmfBuilder smf(1, 96);
    auto& t = smf.Track();
    t.Program(0, 0, 4).Program(0, 2, 40).Program(0, 9, 0);
    t.NoteOn(0, 0, 60, 100).NoteOn(0, 2, 64, 100).NoteOn(0, 9, 36, 100);
    t.NoteOff(96, 0, 60).NoteOff(0, 2, 64).NoteOff(0, 9, 36);
    t.Program(288, 0, 40).NoteOn(0, 0, 62, 100).NoteOff(96, 0, 62);
    WriteWholeFile(home / "song.mid", smf.Bytes());
    QVERIFY(w.ReadMidiFile((home / "song.mid").string()));
  }
  // The name of the channel's current preset, "-" for none.
  std::string PresetName(int ch) const {
    const RPresetDataPtr p = fake.Engine.SoundFonts.ChnlPresets[static_cast<size_t>(ch)].load();
    return p ? p->PresetName : "-";
  }

  TTestHome home;
  TFakeEnv fake;
  TfSVMainWin2 w;
};

QStringList Lines(QListWidget* list) {
  QStringList out;
  for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
  return out;
}

QStringList Children(QTreeWidgetItem* node) {
  QStringList out;
  for (int i = 0; i < node->childCount(); ++i) out << node->child(i)->text(0);
  return out;
}

}  // namespace

class SoundFontChoosersTest : public QObject {
  Q_OBJECT

 private slots:
  void openDialogAcceptsOnlyNewUsableFiles() {
    TWin t;
    WriteFont(t.home / "p1.sfvx", kOther("P"), "{0A1B2C3D-0000-4000-8000-00000000000A}");
    WriteFont(t.home / "p2.sfvx", kOther("Q"), "0a1b2c3d-0000-4000-8000-00000000000a");
    WriteFont(t.home / "p3.sfvx", kOther("R"), "");
    WriteBrokenSoundFont(t.home / "broken.sf2");
    std::string current = t.Path("B.sf2");
    t.fake.OpenAnswers = {"", QString::fromStdString(t.Path("b.SF2"))};
    QVERIFY(t.w.SoundFontController().OpenSf2Dlg(current, false) == nullptr);  // cancelled
    QVERIFY(t.w.SoundFontController().OpenSf2Dlg(current, false) == nullptr);  // the same file
    QCOMPARE(t.fake.OpenRequests.back().Title, QString("Choose SoundFont for channel"));
    TSf2Riff* b = t.Open("B.sf2");
    QVERIFY(b != nullptr && t.fake.Engine.SoundFonts.SF2Files.Find(t.Path("B.sf2")) != nullptr);
    QVERIFY(std::find(t.fake.Engine.SoundFonts.ExternalSoundFonts.begin(),
                      t.fake.Engine.SoundFonts.ExternalSoundFonts.end(),
                      t.Path("B.sf2")) != t.fake.Engine.SoundFonts.ExternalSoundFonts.end());
    QString seen;
    AnswerNextBox("btnOK", &seen);
    QVERIFY(t.Open("B.sf2") == nullptr);
    QCOMPARE(seen, QString("File already in use"));
    QVERIFY(t.Open("missing.sf2") == nullptr);
    QVERIFY(t.Open("p1.sfvx") != nullptr);
    // Another packed file with the same GUID (braces and case aside) is the same SoundFont.
    AnswerNextBox("btnOK", &seen);
    QVERIFY(t.Open("p2.sfvx") == nullptr);
    QCOMPARE(seen, QString("ViXpacked SoundFont already installed"));
    QVERIFY(t.fake.Engine.SoundFonts.SF2Files.Find(t.Path("p2.sfvx")) == nullptr);
    // A packed file without GUID is no copy of anything listed.
    QVERIFY(t.Open("p3.sfvx") != nullptr);
    // A file without samples answers the default and lists nothing.
    QVERIFY(t.Open("broken.sf2") == t.fake.Engine.SoundFonts.DefaultSF2Riff.load());
    QVERIFY(t.fake.Engine.SoundFonts.SF2Files.Find(t.Path("broken.sf2")) == nullptr);
  }

  void stripChooserSetsTheChannelsSoundFont() {
    TWin t;
    t.OpenSong();
    QVERIFY(t.Open("B.sf2") != nullptr);
    TfSoundFonts* chooser = t.w.SoundFontChooser();
    QListWidget* fonts = Child<QListWidget>(*chooser, "lbSFonts");
    Child<QPushButton>(*t.w.ChannelStrips()[0], "btnSoundFont")->click();
    QVERIFY(chooser->isVisible());
    QCOMPARE(Lines(fonts), QStringList({"Open ...", "A.sf2", "B.sf2"}));
    QCOMPARE(fonts->currentItem()->text(), QString("A.sf2"));
    ArrChanged = false;
    ClickItem(fonts, ItemNamed(fonts, "B.sf2"));
    TSf2Riff* b = t.fake.Engine.SoundFonts.SF2Files.Find(t.Path("B.sf2"))->FRiff.get();
    QVERIFY(t.fake.Engine.SoundFonts.ChnlSF2[0].load() == b);
    QCOMPARE(t.PresetName(0), std::string("B EPiano"));
    // The sequencer plays the song's entries: both now come from B.
    for (const TArrProg& e : MidiIO->ChnlProgs[0]) QVERIFY(e.P != nullptr && e.P.load()->Sf2 == b);
    QCOMPARE(Child<QLabel>(*t.w.ChannelStrips()[0], "laSoundFont")->text(), QString("B.sf2"));
    QCOMPARE(Child<QPushButton>(*t.w.ChannelStrips()[0], "btnPreset")->text(), QString("B EPiano"));
    QVERIFY(ArrChanged);
    QCOMPARE(t.PresetName(2), std::string("Violin"));
    // "Open ..." cancelled: nothing changed.
    Child<QPushButton>(*t.w.ChannelStrips()[0], "btnSoundFont")->click();
    SaveScreen(chooser, "sf_chooser");
    t.fake.OpenAnswers.push_back("");
    ClickItem(fonts, fonts->item(0));
    QVERIFY(t.fake.Engine.SoundFonts.ChnlSF2[0].load() == b);
    QCOMPARE(fonts->count(), 3);
  }

  // The strip's chooser is the strip's menu: it drops down at the strip's SoundFont button, also
  // after the default's drop-down showed elsewhere; a choice closes it and so does "Open ...",
  // whether its file dialog is answered or cancelled. The dialog starts in the data folder, where
  // the channel's SoundFont lies.
  void stripChooserIsAMenuAtTheStripsButton() {
    TWin t(true);
    t.OpenSong();
    TfSoundFonts* chooser = t.w.SoundFontChooser();
    QListWidget* fonts = Child<QListWidget>(*chooser, "lbSFonts");
    QTimer::singleShot(0, chooser, [chooser] {
      if (WaitFor([chooser] { return chooser->isVisible(); })) chooser->close();
    });
    Child<QPushButton>(t.w, "btnMenuSF2")->click();
    auto* button = Child<QPushButton>(*t.w.ChannelStrips()[2], "btnSoundFont");
    const auto openAtButton = [&] {
      button->click();
      return chooser->isVisible() && chooser->frameGeometry().topLeft() == button->mapToGlobal(QPoint(0, button->height()));
    };
    QVERIFY(openAtButton());
    t.fake.OpenAnswers = {""};
    ClickItem(fonts, fonts->item(0));
    QVERIFY(t.fake.OpenAnswers.empty());
    QCOMPARE(QDir(t.fake.OpenRequests.back().Folder).canonicalPath(),
             QDir(QString::fromStdString(t.home.DataFolder().string())).canonicalPath());
    QVERIFY(!chooser->isVisible());
    QVERIFY(openAtButton());
    t.fake.OpenAnswers = {QString::fromStdString(t.Path("B.sf2"))};
    ClickItem(fonts, fonts->item(0));
    QVERIFY(!chooser->isVisible());
    QCOMPARE(t.PresetName(2), std::string("B Violin"));
    button = Child<QPushButton>(*t.w.ChannelStrips()[0], "btnSoundFont");
    QVERIFY(openAtButton());
    ClickItem(fonts, ItemNamed(fonts, "B.sf2"));
    QVERIFY(!chooser->isVisible());
    QCOMPARE(t.PresetName(0), std::string("B EPiano"));
  }

  // Play waits while a SoundFont changes and nothing plays (also while the question about the
  // channels is asked), and is offered again afterwards, by its button and by its key.
  void playIsOfferedAgainAfterASoundFontChoice() {
    TWin t;
    t.OpenSong();
    auto* play = TopChild<QToolButton>(t.w, "btnPlay");
    QVERIFY(play->isEnabled());
    QVERIFY(t.Open("B.sf2") != nullptr);
    TfSoundFonts* chooser = t.w.SoundFontChooser();
    QListWidget* fonts = Child<QListWidget>(*chooser, "lbSFonts");
    Child<QPushButton>(*t.w.ChannelStrips()[0], "btnSoundFont")->click();
    ClickItem(fonts, ItemNamed(fonts, "B.sf2"));
    QVERIFY(play->isEnabled());
    // The question comes while the drop-down's choice is made: Play is looked at as it shows.
    bool heldWhileAsked = false;
    QTimer asked;
    QObject::connect(&asked, &QTimer::timeout, [&] {
      QWidget* box = QApplication::activeModalWidget();
      auto* yes = box != nullptr ? box->findChild<QPushButton*>("btnYes") : nullptr;
      if (yes == nullptr || !yes->isVisible()) return;
      asked.stop();
      heldWhileAsked = !play->isEnabled();
      yes->click();
    });
    asked.start(10);
    ClickInDropDownLater(chooser, "A.sf2");
    Child<QPushButton>(t.w, "btnMenuSF2")->click();
    QVERIFY(heldWhileAsked);
    QVERIFY(t.fake.Engine.SoundFonts.ChnlSF2[0].load() == t.fake.Engine.SoundFonts.DefaultSF2Riff.load());
    for (int language = kLanguageCount - 1; language >= 0; --language) {
      ChooseLanguage(t.w, language);
      QVERIFY(play->isEnabled());
      SaveScreen(&t.w, QString("play_after_soundfont_choice_%1").arg(LanguageCode(language)));
    }
    t.w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&t.w));
    QTest::keyClick(&t.w, Qt::Key_Home);
    QVERIFY(t.fake.Engine.Playing);
    t.w.Transport().btnStopClick();
  }

  void aVanishedFileLeavesTheListAndItsChannels() {
    TWin t;
    t.OpenSong();
    QVERIFY(t.w.SoundFontController().ChangeChnlSF2(t.Open("B.sf2"), 0));
    QCOMPARE(t.PresetName(0), std::string("B EPiano"));
    std::filesystem::remove(t.Path("B.sf2"));
    Child<QPushButton>(*t.w.ChannelStrips()[2], "btnSoundFont")->click();
    QCOMPARE(Lines(Child<QListWidget>(*t.w.SoundFontChooser(), "lbSFonts")), QStringList({"Open ...", "A.sf2"}));
    QVERIFY(t.fake.Engine.SoundFonts.SF2Files.Find(t.Path("B.sf2")) == nullptr);
    QVERIFY(t.fake.Engine.SoundFonts.ChnlSF2[0].load() == t.fake.Engine.SoundFonts.DefaultSF2Riff.load());
    QCOMPARE(t.PresetName(0), std::string("EPiano"));
    for (const TArrProg& e : MidiIO->ChnlProgs[0])
      QVERIFY(e.P != nullptr && e.P.load()->Sf2 == t.fake.Engine.SoundFonts.DefaultSF2Riff.load());
    QCOMPARE(Child<QLabel>(*t.w.ChannelStrips()[0], "laSoundFont")->text(), QString("A.sf2"));
    t.w.SoundFontChooser()->close();
  }

  // The preset popup left open on a SoundFont whose file vanishes: the list's upkeep frees it, and
  // the popup's lines are those of the channel's SoundFont now.
  void aPresetPopupLeftOpenFollowsAVanishedFile() {
    TWin t;
    t.OpenSong();
    QVERIFY(t.w.SoundFontController().ChangeChnlSF2(t.Open("B.sf2"), 0));
    OpenPresetPopup(t.w, 0);
    QCOMPARE(Lines(Child<QListWidget>(*t.w.PresetsTree(), "lbAllPresets")).first(), QString("000:004 B EPiano"));
    std::filesystem::remove(t.Path("B.sf2"));
    Child<QPushButton>(*t.w.ChannelStrips()[2], "btnSoundFont")->click();
    t.w.SoundFontChooser()->close();
    QVERIFY(!t.w.SoundFontController().HoldsRetiredSoundFonts());
    QCOMPARE(ClickFirstPresetLine(t.w, 0), QString());
    QCOMPARE(t.PresetName(0), std::string("Grand"));
    SaveScreen(t.w.PresetsTree(), "presets_tree_vanished_file");
    QCOMPARE(Child<QPushButton>(*t.w.ChannelStrips()[0], "btnPreset")->text(), QString("Grand"));
  }

  // A strip's chooser left open while the manager removes an entry: each row still applies its
  // own file, and the row of the removed one does nothing.
  void aChooserLeftOpenKeepsEachRowsFile() {
    TWin t;
    t.OpenSong();
    for (const char* name : {"B.sf2", "C.sf2", "D.sf2"}) QVERIFY(t.Open(name) != nullptr);
    TfSoundFonts* chooser = t.w.SoundFontChooser();
    QListWidget* fonts = Child<QListWidget>(*chooser, "lbSFonts");
    Child<QPushButton>(*t.w.ChannelStrips()[0], "btnSoundFont")->click();
    const QStringList shown{"Open ...", "A.sf2", "B.sf2", "C.sf2", "D.sf2"};
    QCOMPARE(Lines(fonts), shown);
    TfRemoveSF2* m = t.w.SoundFontManager();
    QTimer::singleShot(0, m, [&] {
      if (!WaitFor([m] { return m->isVisible(); })) return;
      auto* entries = Child<QListWidget>(*m, "lbSoundFonts");
      entries->setCurrentItem(entries->findItems(QString::fromStdString(t.Path("B.sf2")), Qt::MatchExactly).value(0));
      Child<QPushButton>(*m, "btnRemove")->click();
      Child<QPushButton>(*m, "btnClose")->click();
    });
    t.w.btnManageSFsClick();
    QVERIFY(t.fake.Engine.SoundFonts.SF2Files.Find(t.Path("B.sf2")) == nullptr);
    QCOMPARE(Lines(fonts), shown);
    TSf2Riff* before = t.fake.Engine.SoundFonts.ChnlSF2[0].load();
    ClickItem(fonts, ItemNamed(fonts, "B.sf2"));
    QVERIFY(t.fake.Engine.SoundFonts.ChnlSF2[0].load() == before);
    ClickItem(fonts, ItemNamed(fonts, "C.sf2"));
    QVERIFY(t.fake.Engine.SoundFonts.ChnlSF2[0].load() ==
            t.fake.Engine.SoundFonts.SF2Files.Held(t.fake.Engine.SoundFonts.SF2Files.Find(t.Path("C.sf2"))));
    QCOMPARE(t.PresetName(0), std::string("C EPiano"));
    chooser->close();
  }

  void newDefaultAsksAboutChannelsWithTheirOwn() {
    TWin t;
    t.OpenSong();
    TSf2Riff* b = t.Open("B.sf2");
    TSf2Riff* c = t.Open("C.sf2");
    QVERIFY(t.w.SoundFontController().ChangeChnlSF2(b, 2));
    QCOMPARE(t.PresetName(2), std::string("B Violin"));
    QString seen;
    AnswerNextBox("btnNo", &seen);
    ClickInDropDownLater(t.w.SoundFontChooser(), "C.sf2");
    Child<QPushButton>(t.w, "btnMenuSF2")->click();
    QVERIFY(seen.contains("own"));
    QVERIFY(t.fake.Engine.SoundFonts.DefaultSF2Riff.load() == c);
    QCOMPARE(t.fake.Engine.SoundFonts.DefaultSf2File, t.Path("C.sf2"));
    QCOMPARE(Child<QPushButton>(t.w, "btnChooseSF2")->text(), QString("C.sf2"));
    QVERIFY(t.fake.Engine.SoundFonts.ChnlSF2[0].load() == c && t.fake.Engine.SoundFonts.ChnlSF2[9].load() == c);
    QCOMPARE(t.PresetName(0), std::string("C EPiano"));
    QCOMPARE(t.PresetName(9), std::string("C Kit"));
    // "No": channel 3 keeps its own SoundFont and preset.
    QVERIFY(t.fake.Engine.SoundFonts.ChnlSF2[2].load() == b);
    QCOMPARE(t.PresetName(2), std::string("B Violin"));
    TIniFile ini;
    ini.LoadFromFile(t.home.ConfigFile());
    QCOMPARE(ini.ReadString("Files", "Default SoundFont", ""), t.Path("C.sf2"));
    // "Yes" takes every channel.
    AnswerNextBox("btnYes");
    t.w.SoundFontController().ChangeDefSF2(b, true);
    QVERIFY(t.fake.Engine.SoundFonts.ChnlSF2[0].load() == b && t.fake.Engine.SoundFonts.ChnlSF2[2].load() == b);
    QCOMPARE(t.PresetName(0), std::string("B EPiano"));
  }

  void chooserHeightStaysOnTheScreen_data() {
    QTest::addColumn<int>("items");
    QTest::addColumn<int>("top");
    QTest::addColumn<int>("height");
    QTest::newRow("three") << 3 << 100 << 3 * 20 + 30 + 10;
    QTest::newRow("none") << 0 << 100 << 30 + 20;
    QTest::newRow("200 on 768") << 200 << 100 << 768 - 100 - 30;
  }
  void chooserHeightStaysOnTheScreen() {
    QFETCH(int, items);
    QFETCH(int, top);
    QFETCH(int, height);
    QCOMPARE(SoundFontChooserHeight(items, 20, 30, top, 768), height);
  }

  void presetListPreselects() {
    TWin t;
    TfSF2_Presets* picker = t.w.PresetPicker();
    QListWidget* presets = Child<QListWidget>(*picker, "lbPresets");
    // No bank 3: the first line of program 40.
    AnswerNextBox("btnOK");
    RPresetDataPtr p = picker->PickPreset(t.fake.Engine.SoundFonts.DefaultSF2Riff.load(), 4, 3, 40);
    QVERIFY(p != nullptr);
    QCOMPARE(p->PresetName, std::string("Violin"));
    QCOMPARE(Child<QLabel>(*picker, "laChnl")->text(), QString("5"));
    QCOMPARE(Child<QLabel>(*picker, "laProgram")->text(), QString("040 Violin"));
    QCOMPARE(Lines(presets).first(), QString("000:000 Grand"));
    AnswerNextBox("btnOK");
    QCOMPARE(picker->PickPreset(t.fake.Engine.SoundFonts.DefaultSF2Riff.load(), 0, 1, 40)->PresetName,
             std::string("Violin Two"));
    AnswerNextBox("btnCancel");
    QVERIFY(picker->PickPreset(t.fake.Engine.SoundFonts.DefaultSF2Riff.load(), 0, 0, 4) == nullptr);
    // A SoundFont without presets: an empty list, nothing chosen.
    WriteFont(t.home / "empty.sf2", {});
    TSf2Riff empty(t.Path("empty.sf2"));
    AnswerNextBox("btnOK");
    QVERIFY(picker->PickPreset(&empty, 0, 0, 0) == nullptr);
    QCOMPARE(presets->count(), 0);
    QTimer::singleShot(0, picker, [picker, presets] {
      WaitFor([picker, presets] { return picker->isVisible() && presets->currentItem() != nullptr; });
      SaveScreen(picker, "sf2_presets");
      picker->reject();
    });
    picker->PickPreset(t.fake.Engine.SoundFonts.DefaultSF2Riff.load(), 2, 0, 40);
  }

  void aLookupWithoutPresetAsksThePicker() {
    TWin t;
    t.OpenSong();
    TSf2Riff* d = t.Open("D.sf2");
    // D has no program 40: the picker opens for channel 1's second entry; the user takes D's only line.
    AnswerPickerLater(t.w.PresetPicker(), "000:004 D EPiano");
    QVERIFY(t.w.SoundFontController().ChangeChnlSF2(d, 0));
    const auto& progs = MidiIO->ChnlProgs[0];
    QCOMPARE(progs.size(), size_t{2});
    QVERIFY(progs[1].P != nullptr);
    QCOMPARE(progs[1].P.load()->PresetName, std::string("D EPiano"));
    QCOMPARE(int(progs[1].Prst), 4);
  }

  // A new default that lacks presets of three channels: a Cancel in the preset list ends the
  // questions of that change, and the rest takes what the SoundFonts offer without asking.
  void aCancelEndsTheQuestionsOfAChange() {
    TWin t;
    t.OpenSong();
    QVERIFY(t.Open("D.sf2") != nullptr);
    TfSF2_Presets* picker = t.w.PresetPicker();
    TShowCounter shown(picker);
    QTimer cancel;
    QObject::connect(&cancel, &QTimer::timeout, [picker] {
      if (picker->isVisible()) QTest::mouseClick(Child<QPushButton>(*picker, "btnCancel"), Qt::LeftButton);
    });
    cancel.start(10);
    ClickInDropDownLater(t.w.SoundFontChooser(), "D.sf2");
    Child<QPushButton>(t.w, "btnMenuSF2")->click();
    QCOMPARE(shown.Shows, 1);
    TSoundFontSet& fonts = t.fake.Engine.SoundFonts;
    QCOMPARE(fonts.DefaultSF2Riff.load()->FileName, t.Path("D.sf2"));
    QCOMPARE(t.PresetName(0), std::string("D EPiano"));
    QCOMPARE(MidiIO->ChnlProgs[0][1].P.load()->PresetName, std::string("Violin"));
    QCOMPARE(t.PresetName(2), std::string("Violin"));
    QCOMPARE(t.PresetName(9), std::string("Kit"));
  }

  void presetTreeAndGrid() {
    TWin t;
    t.OpenSong();
    TPresetsTreeForm* tree = t.w.PresetsTree();
    QTreeWidget* treeView = Child<QTreeWidget>(*tree, "TreeView1");
    QListWidget* allPresets = Child<QListWidget>(*tree, "lbAllPresets");
    Child<QPushButton>(*t.w.ChannelStrips()[0], "btnPreset")->click();
    QVERIFY(tree->isVisible());
    QVERIFY(!treeView->topLevelItem(0)->isHidden() && treeView->topLevelItem(TPresetsTreeForm::kPercussionNode)->isHidden());
    QCOMPARE(Children(treeView->topLevelItem(0)), QStringList({"000:000 Grand", "000:004 EPiano"}));
    QCOMPARE(Children(treeView->topLevelItem(5)), QStringList({"000:040 Violin", "001:040 Violin Two"}));
    QCOMPARE(treeView->currentItem()->text(0), QString("000:004 EPiano"));
    // Bank 8 program 4 is missing: the bank-0 item; program 5 is missing in every bank: nothing.
    tree->SelectPresetInTree(8, 4);
    QCOMPARE(treeView->currentItem()->text(0), QString("000:004 EPiano"));
    tree->SelectPresetInTree(8, 5);
    QVERIFY(treeView->selectedItems().isEmpty());
    // The grid: time, program name, the preset of the channel's SoundFont.
    QCOMPARE(tree->MidiProgs.rowCount(), 2);
    QCOMPARE(tree->MidiProgs.CellText(0, 0), QString("001:01:0000"));
    QCOMPARE(tree->MidiProgs.CellText(0, 1), QString("002:01:0000"));
    QCOMPARE(tree->MidiProgs.CellText(1, 0), QString("Electric Piano 1"));
    QCOMPARE(tree->MidiProgs.CellText(2, 1), QString("Violin"));
    SaveScreen(tree, "presets_tree");
    // A click in the tree plays that preset from the row worked on.
    QTreeWidgetItem* violin = treeView->topLevelItem(5)->child(1);
    treeView->scrollToItem(violin);
    QTest::mouseClick(treeView->viewport(), Qt::LeftButton, {}, treeView->visualItemRect(violin).center());
    QCOMPARE(t.PresetName(0), std::string("Violin Two"));
    QCOMPARE(int(MidiIO->ChnlProgs[0][0].Bank), 1);
    QCOMPARE(Child<QPushButton>(*t.w.ChannelStrips()[0], "btnPreset")->text(), QString("Violin Two"));
    QCOMPARE(allPresets->currentItem()->text(), QString("001:040 Violin Two"));
    // A grid choice of the second row: the entry's preset changes, not only its numbers.
    AnswerPickerLater(t.w.PresetPicker(), "000:008 Celesta");
    tree->gridMidiProgsCellClick(2, 1);
    QCOMPARE(MidiIO->ChnlProgs[0][1].P.load()->PresetName, std::string("Celesta"));
    QCOMPARE(int(MidiIO->ChnlProgs[0][1].Prst), 8);
    tree->close();

    // Channel 10: only the percussion node, with the kits; the grid names the drum set.
    Child<QPushButton>(*t.w.ChannelStrips()[9], "btnPreset")->click();
    QVERIFY(treeView->topLevelItem(0)->isHidden() && !treeView->topLevelItem(TPresetsTreeForm::kPercussionNode)->isHidden());
    QCOMPARE(Children(treeView->topLevelItem(TPresetsTreeForm::kPercussionNode)), QStringList({"000 Kit", "025 TR Kit"}));
    QCOMPARE(tree->MidiProgs.CellText(1, 0), QString::fromStdString(PercussionSetName(0)));
    tree->close();
    // A SoundFont without kits on channel 10: an empty percussion node; its list shows the melodic presets.
    tree->BuildTree(t.Open("D.sf2"), true, 128, 0);
    QCOMPARE(treeView->topLevelItem(TPresetsTreeForm::kPercussionNode)->childCount(), 0);
    QCOMPARE(Lines(allPresets), QStringList({"000:004 D EPiano"}));
    // "UNDEF": the channel's SoundFont has nothing for the entry.
    tree->MidiProgs.Chnl = 2;
    t.fake.Engine.SoundFonts.ChnlSF2[2] =
        t.fake.Engine.SoundFonts.SF2Files.Find(t.Path("D.sf2"))->FRiff.get();  // the channel's SoundFont
    QCOMPARE(tree->MidiProgs.CellText(2, 0), QString("UNDEF"));
  }
};

SV_WIDGET_TEST_MAIN(SoundFontChoosersTest)
#include "soundfont_choosers_widgettest.moc"
