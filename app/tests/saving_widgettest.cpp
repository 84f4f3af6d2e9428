// Saving from the window: the MIDI save's question and what it writes, the strips afterwards,
// and the arrangement's save and save-as.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QAbstractButton>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QToolButton>

#include "app/channel_strip.h"
#include "app/chnl_effects_form.h"
#include "app/main_window.h"
#include "app/master_controls.h"
#include "program/program_state.h"
#include "app/save_midi_form.h"
#include "program/settings_store.h"
#include "app/main_settings.h"
#include "app/tests/main_window_test_support.h"
#include "common/app_state.h"
#include "common/ini_file.h"
#include "song/midi_io.h"
#include "song/tests/smf_builder.h"
#include "synth/engine_state.h"
#include "synth/mixer.h"

using namespace sv;
using namespace sv::test;

namespace {

struct TNote {
  int when, ch, key;
  bool operator==(const TNote&) const = default;
};

// A song's notes, and the values of one controller, in file order.
struct TSongEvents {
  std::vector<TNote> notes;
  std::vector<int> cc7, cc10;
  bool operator==(const TSongEvents&) const = default;
};

TSongEvents EventsOf(const TMidiIO& song) {
  TSongEvents e;
  for (int t = 1; t <= song.numMiditracks; ++t)
    for (const auto& d : song.TrackInfo[t].Data) {
      if (d->Ctrl == kNoteOn) e.notes.push_back({d->When, d->Chnl, d->Note});
      if (d->Ctrl == kController && d->Note == 7) e.cc7.push_back(d->Vel);
      if (d->Ctrl == kController && d->Note == 10) e.cc10.push_back(d->Vel);
    }
  return e;
}

TSongEvents EventsOfFile(const std::filesystem::path& path) {
  TMidiIO song;
  if (!song.ReadFile(path.string(), true)) return {};
  return EventsOf(song);
}

// The track names and the programs (channel, program) of a written file.
struct TNamesAndPrograms {
  std::vector<std::string> names;
  std::vector<std::pair<int, int>> programs;
};

TNamesAndPrograms NamesAndProgramsOf(const std::filesystem::path& path) {
  TNamesAndPrograms out;
  TMidiIO song;
  if (!song.ReadFile(path.string(), true)) return out;
  for (int t = 1; t <= song.numMiditracks; ++t) {
    out.names.push_back(song.TrackInfo[t].TrName);
    for (const auto& d : song.TrackInfo[t].Data)
      if (d->Ctrl == kProgram) out.programs.emplace_back(d->Chnl, d->Note);
  }
  return out;
}

// A window with a song of channels 1 and 2, each with volume 100 and pan 64.
struct TSaver {
  TSaver() : w(fake.Make()) {
    LinkProgramData(home.DataFolder());
    SmfBuilder smf(1, 96);
    auto& t = smf.Track();
    for (int ch : {0, 1}) t.Control(0, ch, 7, 100).Control(0, ch, 10, 64);
    for (int ch : {0, 1}) t.NoteOn(0, ch, 60 + ch, 100).NoteOff(96, ch, 60 + ch);
    original = home / "song.mid";
    WriteWholeFile(original, smf.Bytes());
    w.FormCreate();
    w.CreateForms();
    w.show();
    w.ReadMidiFile(original.string());
    Child<QToolButton>(w, "btnChnlCtrl")->click();
    active = QTest::qWaitForWindowActive(&w);
  }
  // Saves under name, answering the options window with result (ticks as prepared); the window's
  // picture is kept under screen when given.
  void SaveMidi(const std::string& name, int result, const char* screen = nullptr) {
    fake.SaveAnswers.push_back(QString::fromStdString((home / name).string()));
    fake.SaveMidiAnswer = [&, result, screen](TfSaveMidi& d) {
      boxes = {Child<QCheckBox>(d, "cbTranspose")->isChecked(), Child<QCheckBox>(d, "cbVolume")->isChecked(),
               Child<QCheckBox>(d, "cbPan")->isChecked(), Child<QCheckBox>(d, "cbProgram")->isChecked()};
      if (screen != nullptr) {
        d.show();
        SaveScreen(&d, screen);
      }
      return result;
    };
    QTest::mouseClick(Child<QPushButton>(w, "btnSaveMidi"), Qt::LeftButton);
  }
  TTestHome home;
  TFakeEnv fake;
  TfSVMainWin2 w;
  std::filesystem::path original;
  std::array<bool, 4> boxes{};
  bool active = false;
};

// The user picks the item with the arrow keys, as many steps as it lies from the item shown.
void ChooseItem(QComboBox* box, const QString& text) {
  const int to = box->findText(text);
  QVERIFY2(to >= 0, qPrintable(text));
  box->setFocus();
  const int steps = to - box->currentIndex();
  for (int i = 0; i < std::abs(steps); ++i) QTest::keyClick(box, steps > 0 ? Qt::Key_Down : Qt::Key_Up);
}

void ClickBox(QCheckBox* box) { QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2)); }

char* toString(const std::vector<TNote>& notes) {
  QString t;
  for (const TNote& n : notes) t += QString::asprintf("(%d %d %d) ", n.when, n.ch, n.key);
  return qstrdup(qPrintable(t));
}

}  // namespace

class SavingTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { Offline = false; }

  void unchangedSongSavesWithoutAsking() {
    TSaver s;
    s.SaveMidi("same.mid", TfSaveMidi::kYes);
    QCOMPARE(s.fake.SaveMidiShown, 0);
    QCOMPARE(EventsOfFile(s.home / "same.mid"), EventsOfFile(s.original));
    QCOMPARE(s.fake.SaveRequests.back().Title, QString("Save MIDI file (without Arrangement)"));
  }

  void noKeepsTheDataAndTheStrips() {
    TSaver s;
    s.w.SetTranspose(2);
    s.w.ChannelStrips()[0]->SetVolumeValue(0.5f);
    s.SaveMidi("no.mid", TfSaveMidi::kNo);
    QCOMPARE(s.fake.SaveMidiShown, 1);
    QCOMPARE(s.boxes, (std::array<bool, 4>{true, true, false, false}));
    QCOMPARE(EventsOfFile(s.home / "no.mid"), EventsOfFile(s.original));
    QCOMPARE(s.fake.Engine.MasterPitch.load(), 2);
    QCOMPARE(s.w.ChannelStrips()[0]->Volume(), 0.5f);
  }

  void transpositionIsWrittenOnce() {
    TSaver s;
    s.w.SetTranspose(2);
    s.SaveMidi("up.mid", TfSaveMidi::kYes);
    const TSongEvents written = EventsOfFile(s.home / "up.mid");
    QCOMPARE(written.notes, (std::vector<TNote>{{0, 0, 62}, {96, 1, 63}}));
    // The song in memory keeps the written keys and the master is back at 0: it sounds as the file.
    QCOMPARE(s.fake.Engine.MasterPitch.load(), 0);
    QCOMPARE(Child<QLabel>(*s.w.MasterControlsFrame(), "laPitch")->text(), QString("0"));
    QCOMPARE(EventsOf(*MidiIO).notes, written.notes);
  }

  // The strips' faders and pans go into controllers 7 and 10, each with its own box, and back to
  // their rest afterwards: the song then sounds as before.
  void stripVolumeAndPanAreBaked() {
    TSaver s;
    s.w.ChannelStrips()[1]->SetPanValue(20);
    s.w.ChannelStrips()[0]->SetVolumeValue(0.5f);
    s.SaveMidi("vol.mid", TfSaveMidi::kYes);
    QCOMPARE(s.boxes, (std::array<bool, 4>{false, true, true, false}));
    const TSongEvents written = EventsOfFile(s.home / "vol.mid");
    QCOMPARE(written.cc7, (std::vector<int>{50, 100}));
    QCOMPARE(written.cc10, (std::vector<int>{64, 90}));  // 20 of 50 to the right: 26 of 64 steps
    QCOMPARE(s.w.ChannelStrips()[0]->Volume(), 1.0f);
    QCOMPARE(s.w.ChannelStrips()[1]->Pan(), 0);
    QCOMPARE(EventsOf(*MidiIO).cc10, written.cc10);
  }

  void yesToAllIsRemembered() {
    TSaver s;
    s.w.ChannelStrips()[0]->SetVolumeValue(0.5f);
    s.SaveMidi("all.mid", TfSaveMidi::kYesToAll);
    QCOMPARE(s.fake.SaveMidiShown, 1);
    s.w.SetTranspose(-1);
    s.SaveMidi("all2.mid", TfSaveMidi::kCancel);
    QCOMPARE(s.fake.SaveMidiShown, 1);
    QCOMPARE(EventsOfFile(s.home / "all2.mid").notes, (std::vector<TNote>{{0, 0, 59}, {96, 1, 60}}));
  }

  void cancelWritesNothing() {
    TSaver s;
    s.w.ChannelStrips()[0]->SetVolumeValue(0.5f);
    s.w.ArrHasChanged();
    TfSaveMidi* shown = nullptr;
    s.fake.SaveMidiAnswer = [&](TfSaveMidi& d) {
      shown = &d;
      d.show();
      SaveScreen(&d, "save_midi");
      return int(TfSaveMidi::kCancel);
    };
    s.fake.SaveAnswers.push_back(QString::fromStdString((s.home / "cancel.mid").string()));
    QTest::mouseClick(Child<QPushButton>(s.w, "btnSaveMidi"), Qt::LeftButton);
    QVERIFY(shown != nullptr);
    QVERIFY(!std::filesystem::exists(s.home / "cancel.mid"));
    QVERIFY(ArrChanged);
    QVERIFY(TopChild<TElidedLabel>(s.w, "laFileName")->text().endsWith(" [Arr Changed]"));
  }

  // An arrangement is the song with the changes made to it: a MIDI save of it offers each of
  // them, writes the song's own data with its names and title when they are declined, and bakes
  // them in when they are taken.
  void aMidiSaveOfAnArrangementOffersItsChanges() {
    TSaver s;
    SmfBuilder smf(1, 96);
    smf.Track().TrackName(0, "My Title").Tempo(0, 500000);
    for (int ch : {0, 1})
      smf.Track()
          .TrackName(0, ch == 0 ? "Piano" : "Bass")
          .Control(0, ch, 10, 64)
          .Program(0, ch, 33 * ch)
          .NoteOn(0, ch, 50 + ch, 100)
          .NoteOff(96, ch, 50 + ch);
    const std::filesystem::path named = s.home / "named.mid", arrangement = s.home / "named.svl";
    WriteWholeFile(named, smf.Bytes());
    QVERIFY(s.w.ReadMidiFile(named.string()));
    // Channel 2 panned right on its strip and given program 0 instead of the song's 33.
    Child<QSlider>(*s.w.ChannelStrips()[1], "tbPan")->setValue(20);
    OpenPresetPopup(s.w, 1);
    QCOMPARE(ClickFirstPresetLine(s.w, 1), QString());
    s.fake.SaveAnswers.push_back(QString::fromStdString(arrangement.string()));
    Child<QAbstractButton>(s.w, "btnSaveArrAs")->click();
    QVERIFY(std::filesystem::exists(arrangement));
    const std::vector<std::string> names = {"My Title", "Piano", "Bass"};

    struct TCase {
      int answer;
      const char* file;
      int cc10;     // channel 2's pan in the file
      int program;  // channel 2's program in the file
      int stripPan;  // afterwards
    };
    for (const TCase& c : {TCase{TfSaveMidi::kNo, "declined.mid", 64, 33, 20}, TCase{TfSaveMidi::kYes, "taken.mid", 90, 0, 0}}) {
      QVERIFY(s.w.ReadMidiFile(s.original.string()));
      QVERIFY(s.w.ReadMidiFile(arrangement.string()));
      QCOMPARE(s.w.ChannelStrips()[1]->Pan(), 20);
      s.SaveMidi(c.file, c.answer, c.answer == TfSaveMidi::kNo ? "save_midi_of_arrangement" : nullptr);
      QCOMPARE(s.fake.SaveRequests.back().Folder, QString::fromStdString(named.string()));
      QCOMPARE(s.boxes, (std::array<bool, 4>{false, false, true, true}));
      const TSongEvents events = EventsOfFile(s.home / c.file);
      QCOMPARE(events.cc10, (std::vector<int>{64, c.cc10}));
      const TNamesAndPrograms written = NamesAndProgramsOf(s.home / c.file);
      QCOMPARE(written.names, names);
      QCOMPARE(written.programs, (std::vector<std::pair<int, int>>{{0, 0}, {1, c.program}}));
      QCOMPARE(s.w.ChannelStrips()[1]->Pan(), c.stripPan);
    }
  }

  void arrangementSaveAndSaveAs() {
    TSaver s;
    QVERIFY(s.active);
    s.w.SetMasterVolume(0.5f);
    s.w.ArrHasChanged();
    // The song is a MIDI file: saving asks for a name; cancelled, nothing changes.
    QTest::keyClick(&s.w, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(s.fake.SaveRequests.size(), size_t{1});
    QVERIFY(ArrChanged);
    const std::string arr = (s.home / "new.svl").string();
    s.fake.SaveAnswers.push_back(QString::fromStdString(arr));
    QTest::keyClick(&s.w, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(std::filesystem::exists(arr));
    QVERIFY(!ArrChanged);
    QCOMPARE(MidiIO->Filename, arr);
    QCOMPARE(TopChild<TElidedLabel>(s.w, "laFileName")->text(), QString("new.svl"));
    TIniFile ini;
    QVERIFY(ini.LoadFromFile(s.home.ConfigFile().string()));
    QCOMPARE(ini.ReadString(kFilesSection, "Midifile", ""), arr);
  }

  // A German user: arrangements hold decimal commas (and points from elsewhere), and the amounts
  // the loudness popups show, keep through switching off and on, and are chosen stay what is saved.
  void loudnessAmountsUnderAGermanLocale() {
    TSaver s;
    QVERIFY(s.active);
    const GermanLocale german;
    QVERIFY(german.Works());
    // The song saved as an arrangement, whose loudness keys another hand wrote with either separator.
    const std::string saved = (s.home / "saved.svl").string(), arr = (s.home / "loud.svl").string();
    s.fake.SaveAnswers.push_back(QString::fromStdString(saved));
    QTest::keyClick(&s.w, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    TIniFile stored;
    QVERIFY(stored.LoadFromFile(saved));
    stored.WriteString("MainSet", "Loudness", "0,3");
    stored.WriteString("ChnlSet0", "Loudness", "0.3");
    stored.WriteString("ChnlSet1", "Loudness", "-0,4");
    QVERIFY(stored.SaveToFile(arr));
    const auto open = [&](const std::string& file) {
      s.fake.OpenAnswers.push_back(QString::fromStdString(file));
      QTest::mouseClick(TopChild<QToolButton>(s.w, "btnOpenMidi"), Qt::LeftButton);
      return MidiIO->Filename == file;
    };
    QVERIFY(open(arr));
    QWidget& master = *s.w.MasterControlsFrame();
    TChnlCtrlFrame* strips[] = {s.w.ChannelStrips()[0], s.w.ChannelStrips()[1]};
    const auto amount = [](QWidget& w) { return Child<QComboBox>(w, "popLoudness"); };
    const auto box = [](QWidget& w) { return Child<QCheckBox>(w, "cbLoudness"); };
    QCOMPARE(amount(master)->currentText(), QString("0.3"));
    QCOMPARE(amount(*strips[0])->currentText(), QString("0.3"));
    QCOMPARE(amount(*strips[1])->currentText(), QString("0.4"));
    QVERIFY(box(master)->isChecked() && box(*strips[0])->isChecked() && !box(*strips[1])->isChecked());

    // Off and on again: the amount shown is the amount kept.
    for (QWidget* w : {&master, static_cast<QWidget*>(strips[0])}) {
      ClickBox(box(*w));
      ClickBox(box(*w));
    }
    QCOMPARE(Loudness(-1).load(), 0.3f);
    QCOMPARE(Loudness(0).load(), 0.3f);
    // Chosen in the master's and the strip's popups.
    ChooseItem(amount(master), "0.2");
    ChooseItem(amount(*strips[0]), "0.5");
    QCOMPARE(amount(master)->currentText(), QString("0.2"));
    QCOMPARE(amount(*strips[0])->currentText(), QString("0.5"));
    QCOMPARE(Loudness(-1).load(), 0.2f);
    QCOMPARE(Loudness(0).load(), 0.5f);
    SaveScreen(&s.w, "loudness_german");
    // And in the channel effects window, whose amount is the strip's.
    QTest::mouseClick(Child<QPushButton>(*strips[1], "btnFX"), Qt::LeftButton);
    TChnlEffectsForm& effects = *s.w.ChannelEffects();
    QCOMPARE(amount(effects)->currentText(), QString("0.4"));
    ClickBox(box(effects));
    QCOMPARE(Loudness(1).load(), 0.4f);
    ChooseItem(amount(effects), "0.3");
    QCOMPARE(amount(*strips[1])->currentText(), QString("0.3"));
    ClickBox(box(effects));
    ClickBox(box(effects));
    QCOMPARE(amount(effects)->currentText(), QString("0.3"));
    QCOMPARE(amount(*strips[1])->currentText(), QString("0.3"));
    QCOMPARE(Loudness(1).load(), 0.3f);
    SaveScreen(&effects, "loudness_german_channel_effects");
    effects.close();

    QVERIFY(ArrChanged);
    QTest::keyClick(&s.w, Qt::Key_S, Qt::ControlModifier);
    QVERIFY(!ArrChanged);
    TIniFile written;
    QVERIFY(written.LoadFromFile(arr));
    QCOMPARE(static_cast<float>(written.ReadFloat("MainSet", "Loudness", 0)), 0.2f);
    QCOMPARE(static_cast<float>(written.ReadFloat("ChnlSet0", "Loudness", 0)), 0.5f);
    QCOMPARE(static_cast<float>(written.ReadFloat("ChnlSet1", "Loudness", 0)), 0.3f);
    // Read back, each popup shows its amount.
    QVERIFY(open(s.original.string()));
    QVERIFY(open(arr));
    QCOMPARE(amount(master)->currentText(), QString("0.2"));
    QCOMPARE(amount(*s.w.ChannelStrips()[0])->currentText(), QString("0.5"));
    QCOMPARE(amount(*s.w.ChannelStrips()[1])->currentText(), QString("0.3"));
  }
};

SV_WIDGET_TEST_MAIN(SavingTest)
#include "saving_widgettest.moc"
