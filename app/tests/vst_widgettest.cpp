// The VST plug-in dialogs: the folders and the plug-in list with its scan, single files and
// their checks, adding a plug-in to a bus and what it does to a render, the load policy that
// arrangements meet, and the editor window's parameter rows, programs and closing.
#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QToolButton>
#include <dlfcn.h>

#include <algorithm>

#include "app/channel_strip.h"
#include "app/chnl_effects_form.h"
#include "app/effects_frame.h"
#include "app/main_window.h"
#include "app/tests/main_window_test_support.h"
#include "app/vst_parameter_frame.h"
#include "app/vst_plugin_editor.h"
#include "app/vst_plugins_form.h"
#include "common/app_state.h"
#include "common/ini_file.h"
#include "program/program_state.h"
#include "program/settings_store.h"
#include "song/midi_io.h"
#include "synth/mixer.h"
#include "synth/output/raw_out_stream.h"
#include "synth/sequencer.h"
#include "synth/vst/tests/image_builders.h"
#include "synth/vst/vst_host.h"

using namespace sv;
using namespace sv::test;
namespace fs = std::filesystem;

namespace {

constexpr int kMaster = -1;

fs::path Plugin(const char* kind) { return fs::path(TEST_PLUGIN_DIR) / (std::string("testplug_") + kind + ".so"); }

// The opcodes a test plug-in received, read through its own export.
std::vector<int32_t> OpcodesOf(const TVSTPlugin& p) {
  using LogFn = const int32_t* (*)(int32_t*);
  auto fn = reinterpret_cast<LogFn>(::dlsym(p.FDLLHandle, "TestPluginOpcodes"));
  int32_t n = 0;
  const int32_t* ops = fn != nullptr ? fn(&n) : nullptr;
  return ops != nullptr ? std::vector<int32_t>(ops, ops + n) : std::vector<int32_t>{};
}

bool Received(const TVSTPlugin& p, int32_t opcode) {
  const auto ops = OpcodesOf(p);
  return std::find(ops.begin(), ops.end(), opcode) != ops.end();
}

// A folder of plug-in files: the effects, the instrument, a text named like a library and a
// 32-bit image.
fs::path PluginFolder(const fs::path& home) {
  const fs::path folder = home / "vst";
  fs::create_directories(folder);
  for (const char* kind : {"gain", "params3", "params20", "editor400", "editor800", "synth"})
    fs::copy_file(Plugin(kind), folder / Plugin(kind).filename());
  WriteWholeFile(folder / "junk.so", "not a library");
  WriteWholeFile(folder / "old32.so", ElfImage(false, 3, {"VSTPluginMain"}));
  return folder;
}

struct TVstWindow {
  TVstWindow() : w(fake.Make()) {
    WriteLoopedSoundFont(home.DataFolder() / "Velorin2.sf2");
    WriteThreeNoteSong(home / "three.mid");
    StartWithViews(w);
    Child<QToolButton>(w, "btnEffects")->click();
  }
  ~TVstWindow() {
    w.CloseEffectsViews();
    FreeVSTHost();
  }
  TFrameEffects& P() { return *w.MasterEffectsFrame(); }
  TfVSTPluginsForm& D() { return *w.PluginsForm(); }
  // "Add VST Effect" on the master panel: the dialog for the master bus.
  TfVSTPluginsForm& OpenDialog() {
    Child<QPushButton>(P(), "btnAddOne")->click();
    return D();
  }
  void Scan(const fs::path& folder) {
    // Without a listed folder the scan asks for one first.
    if (Child<QListWidget>(D(), "lbVSTFolders")->count() == 0) fake.OpenAnswers.push_back(QString::fromStdString(folder.string()));
    Child<QPushButton>(D(), "btnScan")->click();
    QVERIFY(WaitFor([&] { return !D().Scanning(); }, 60000));
  }
  // The dialog's "Add to bus" with that file: the instance it put at the end of the bus.
  TVSTPlugin* AddToBus(const fs::path& file, int bus = kMaster) {
    const int row = static_cast<int>(std::find(D().effects.begin(), D().effects.end(), file.string()) - D().effects.begin());
    if (row >= static_cast<int>(D().effects.size())) return nullptr;
    Child<QListWidget>(D(), "lbVSTPlugins")->setCurrentRow(row);
    Child<QPushButton>(D(), "btnAddToBus")->click();
    const auto chain = ChnlVSTEffects(bus).Snapshot();
    return chain.empty() ? nullptr : chain.back();
  }
  std::vector<int16_t> Render() { return RenderToWav(w, home / ("render" + std::to_string(++renders) + ".wav")); }
  // The channel's effects window as its strip's "Effects" button opens it.
  TChnlEffectsForm& ChannelEffects(int ch) {
    QTest::mouseClick(Child<QPushButton>(*w.ChannelStrips()[ch], "btnFX"), Qt::LeftButton);
    return *w.ChannelEffects();
  }
  // "Save Arr As..." under that name.
  void SaveArrangementAs(const fs::path& file) {
    fake.SaveAnswers.push_back(QString::fromStdString(file.string()));
    Child<QAbstractButton>(w, "btnSaveArrAs")->click();
  }
  TTestHome home;
  TFakeEnv fake;
  TfSVMainWin2 w;
  int renders = 0;
};

// A parameter row of the editor window.
TfParameter* Row(TfVSTPluginEditor* editor, int i) {
  return Child<TfParameter>(*editor, qPrintable(QString("fParameter%1").arg(i)));
}

std::vector<std::string> Listed(const TfVSTPluginsForm& d) {
  std::vector<std::string> names;
  for (const auto& e : d.effects) names.push_back(fs::path(e).filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

class VstTest : public QObject {
  Q_OBJECT

 private slots:
  // The render's private temporary folder is made once per process: outside the homes of the
  // tests, which go with each test, so that several tests render.
  void initTestCase() { QVERIFY(!PrivateTempFolder().empty()); }
  void init() { Offline = false; }

  void scanListsEachEffectOnce() {
    TVstWindow v;
    const fs::path folder = PluginFolder(v.home.Home());
    TfVSTPluginsForm& d = v.OpenDialog();
    QVERIFY(d.isVisible());
    QCOMPARE(d.windowTitle(), QString("VST Plugins"));
    QVERIFY2(!Child<QPushButton>(d, "btnAddToBus")->isEnabled(), "nothing listed yet");
    // With no folder listed, "Scan folder" asks for one and scans it.
    v.Scan(folder);
    QCOMPARE(v.fake.OpenRequests.size(), size_t{1});
    QVERIFY(v.fake.OpenRequests[0].Kind == TDialogKind::Folder);
    QCOMPARE(v.fake.OpenRequests[0].Folder, QString::fromStdString(d.VSTPluginsPath));
    QCOMPARE(Child<QListWidget>(d, "lbVSTFolders")->count(), 1);
    const std::vector<std::string> effects = {"testplug_editor400.so", "testplug_editor800.so", "testplug_gain.so",
                                              "testplug_params20.so", "testplug_params3.so"};
    QCOMPARE(Listed(d), effects);
    QCOMPARE(Child<QListWidget>(d, "lbVSTPlugins")->count(), 5);
    QCOMPARE(Child<QLabel>(d, "Label1")->text(), QString("5 plugins listed"));
    QVERIFY(Child<QPushButton>(d, "btnAddToBus")->isEnabled());
    QVERIFY(d.Changed);
    // Twice, and the same folder added again: still each once, one folder.
    v.Scan(folder);
    v.fake.OpenAnswers = {QString::fromStdString(folder.string())};
    Child<QPushButton>(d, "btnFolders")->click();
    QCOMPARE(v.fake.OpenRequests.back().Folder, QString::fromStdString(folder.string()));  // the selected one
    QVERIFY(WaitFor([&] { return !d.Scanning(); }, 60000));
    QCOMPARE(Child<QListWidget>(d, "lbVSTFolders")->count(), 1);
    QCOMPARE(Listed(d), effects);
    // The load policy follows the lists.
    const TVstLoadPolicy& policy = static_cast<TEngineArrangementSettings&>(v.w.ArrangementSettings()).VstLoadPolicy();
    QCOMPARE(policy.ScannedPlugins.size(), size_t{5});
    QCOMPARE(policy.Folders, std::vector<std::string>{folder.string()});

    // The lists survive a restart: written when the dialog closes, read by the next one.
    Child<QPushButton>(d, "btnClose")->click();
    QVERIFY(!d.isVisible());
    QVERIFY(!d.Changed);
    TfVSTPluginsForm next(v.fake.Engine, TOpenDialog{});
    next.FormCreate();
    QCOMPARE(Listed(next), effects);
    QCOMPARE(Child<QListWidget>(next, "lbVSTFolders")->count(), 1);
    QCOMPARE(Child<QListWidget>(next, "lbVSTPlugins")->currentRow(), 0);
    TIniFile stored;
    QVERIFY(stored.LoadFromFile(v.home.ConfigFile().string()));
    QCOMPARE(stored.ReadInteger("VSTEffects", "Count", 0), 5);
    QCOMPARE(stored.ReadInteger("VSTEffectsFolders", "Count", 0), 1);

    // Removing a plug-in and a folder.
    Child<QListWidget>(d, "lbVSTPlugins")->setCurrentRow(0);
    Child<QPushButton>(d, "btnRemove")->click();
    QCOMPARE(d.effects.size(), size_t{4});
    Child<QListWidget>(d, "lbVSTFolders")->setCurrentRow(0);
    Child<QPushButton>(d, "btnDropFolder")->click();
    QCOMPARE(Child<QListWidget>(d, "lbVSTFolders")->count(), 0);
  }

  void singleFilesAreChecked() {
    TVstWindow v;
    const fs::path folder = PluginFolder(v.home.Home());
    TfVSTPluginsForm& d = v.OpenDialog();
    const std::pair<const char*, const char*> refused[] = {
        {"old32.so", "Not a suitable plugin: 32 bit version"},
        {"testplug_synth.so", "Not a suitable plugin: VST instrument, not effect"},
        {"junk.so", "Not a suitable plugin: no VST plugin library"}};
    for (const auto& [file, message] : refused) {
      v.fake.OpenAnswers = {QString::fromStdString((folder / file).string())};
      QString seen;
      AnswerNextBox("btnOK", &seen);
      Child<QPushButton>(d, "btnAddOne")->click();
      QCOMPARE(seen, QString(message));
      QVERIFY(d.effects.empty());
    }
    QCOMPARE(v.fake.OpenRequests.back().Filter, QString("Plugins (*.so);;All files (*)"));
    // An effect is listed, and its folder with it; a second file of that folder selects it.
    for (const char* file : {"testplug_gain.so", "testplug_params3.so", "testplug_gain.so"}) {
      v.fake.OpenAnswers = {QString::fromStdString((folder / file).string())};
      Child<QPushButton>(d, "btnAddOne")->click();
    }
    QCOMPARE(d.effects.size(), size_t{2});
    QCOMPARE(Child<QListWidget>(d, "lbVSTFolders")->count(), 1);
    QCOMPARE(Child<QListWidget>(d, "lbVSTFolders")->currentRow(), 0);
    QCOMPARE(Child<QListWidget>(d, "lbVSTPlugins")->currentItem()->text(), QString::fromStdString((folder / "testplug_gain.so").string()));
    QCOMPARE(v.fake.OpenRequests.back().Folder, QString::fromStdString(folder.string()));
    SaveScreen(&d, "vst_plugins");
  }

  void aGainPluginOnTheMasterHalvesTheRender() {
    TVstWindow v;
    QVERIFY(v.w.ReadMidiFile((v.home / "three.mid").string()));
    const auto dry = v.Render();
    QVERIFY(PeakOf(dry) > 1000);
    const fs::path folder = PluginFolder(v.home.Home());
    TfVSTPluginsForm& d = v.OpenDialog();
    v.Scan(folder);
    TVSTPlugin* gain = v.AddToBus(folder / "testplug_gain.so");
    QVERIFY(gain != nullptr);
    QVERIFY(gain->Enabled);
    TFrameEffects& p = v.P();
    QCOMPARE(Child<QListWidget>(p, "lbVSTPlugins")->count(), 1);
    QCOMPARE(Child<QListWidget>(p, "lbVSTPlugins")->item(0)->checkState(), Qt::Checked);
    QCOMPARE(Child<QCheckBox>(p, "expVSTEffects")->text(), QString("VST Effects (1)"));
    d.close();
    QTest::mouseClick(Child<QCheckBox>(p, "expVSTEffects"), Qt::LeftButton, {}, QPoint(6, 8));  // the master's VST switch
    QVERIFY(v.fake.Engine.MasterVSTEnabled);
    QVERIFY(p.VstGlow());
    const auto half = v.Render();
    QCOMPARE(half.size(), dry.size());
    QVERIFY2(std::abs(PeakOf(half) - PeakOf(dry) / 2) <= 1, qPrintable(QString("%1 %2").arg(PeakOf(half)).arg(PeakOf(dry))));
    // Unticking the plug-in's entry brings back the render as it was.
    Child<QListWidget>(p, "lbVSTPlugins")->item(0)->setCheckState(Qt::Unchecked);
    QVERIFY(!gain->Enabled);
    QVERIFY(v.Render() == dry);
    // A second addition is an instance of its own; removing one leaves it loaded.
    d.show();
    TVSTPlugin* second = v.AddToBus(folder / "testplug_gain.so");
    QVERIFY(second != nullptr && second != gain);
    QCOMPARE(Child<QListWidget>(p, "lbVSTPlugins")->count(), 2);
    const size_t loaded = AllVSTPlugins.Count();
    Child<QListWidget>(p, "lbVSTPlugins")->setCurrentRow(1);
    Child<QPushButton>(p, "btnRemove")->click();
    QCOMPARE(ChnlVSTEffects(kMaster).Snapshot(), std::vector<TVSTPlugin*>{gain});
    QCOMPARE(AllVSTPlugins.Count(), loaded);
    d.close();
  }

  // The default master chain takes no instance that a channel's bus holds: the channel chains run
  // side by side on the workers, and an instance keeps the state of the one sound it processes.
  void theDefaultMasterChainTakesNoChannelsInstance() {
    TVstWindow v;
    const fs::path folder = PluginFolder(v.home.Home());
    const fs::path gain = folder / "testplug_gain.so";
    QVERIFY(v.w.ReadMidiFile((v.home / "three.mid").string()));
    // The gain on channel 1, from the channel's effects window.
    QTest::mouseClick(Child<QPushButton>(*v.w.ChannelStrips()[0], "btnFX"), Qt::LeftButton);
    Child<QPushButton>(*v.w.ChannelEffects(), "btnAddOne")->click();
    v.Scan(folder);
    TVSTPlugin* channel = v.AddToBus(gain, 0);
    QVERIFY(channel != nullptr);
    v.D().close();
    v.w.ChannelEffects()->close();
    // Then on the master, kept as the master's default chain, and taken off the master again.
    v.OpenDialog();
    TVSTPlugin* master = v.AddToBus(gain);
    QVERIFY(master != nullptr && master != channel);
    v.D().close();
    Child<QPushButton>(v.P(), "btnSaveAsDefault")->click();
    Child<QListWidget>(v.P(), "lbVSTPlugins")->setCurrentRow(0);
    Child<QPushButton>(v.P(), "btnRemove")->click();
    QVERIFY(ChnlVSTEffects(kMaster).Snapshot().empty());
    // A MIDI song opened loads the default chain: with the master's own instance.
    WriteThreeNoteSong(v.home / "other.mid");
    QVERIFY(v.w.ReadMidiFile((v.home / "other.mid").string()));
    QCOMPARE(ChnlVSTEffects(kMaster).Snapshot(), std::vector<TVSTPlugin*>{master});
    QVERIFY2(ChnlVSTEffects(0).Snapshot().empty(), "a MIDI song has no channel chains");
    QCOMPARE(Child<QListWidget>(v.P(), "lbVSTPlugins")->count(), 1);
    SaveScreen(&v.P(), "vst_master_default_chain");
    // Once that one is on the master too, the next song's chain keeps it and opens no other.
    const size_t loaded = AllVSTPlugins.Count();
    QVERIFY(v.w.ReadMidiFile((v.home / "three.mid").string()));
    QCOMPARE(ChnlVSTEffects(kMaster).Snapshot(), std::vector<TVSTPlugin*>{master});
    QCOMPARE(AllVSTPlugins.Count(), loaded);
  }

  void arrangementsLoadOnlyListedPlugins() {
    TVstWindow v;
    const fs::path folder = PluginFolder(v.home.Home());
    const std::string gain = (folder / "testplug_gain.so").string();
    // An arrangement whose master chain names the gain plug-in.
    QVERIFY(v.w.ReadMidiFile((v.home / "three.mid").string()));
    TIniFile arr;
    auto plugin = OpenVstPlugin64(gain);
    QVERIFY(plugin);
    TVSTPlugin* p = AllVSTPlugins.Add(std::move(plugin));
    v.P().AddVstPlugin(p);
    QVERIFY(MidiIO->SaveArr(v.w.ArrangementSettings(), false, (v.home / "song.svl").string()));
    v.P().RemoveAllVSTEffects();
    QVERIFY(ChnlVSTEffects(kMaster).Snapshot().empty());
    ArrChanged = false;
    QVERIFY(v.w.ReadMidiFile((v.home / "three.mid").string()));

    // Outside the folders and the list: refused with a message, nothing loaded.
    QString seen;
    AnswerNextBox("btnOK", &seen);
    QVERIFY(v.w.ReadMidiFile((v.home / "song.svl").string()));
    QVERIFY2(seen.contains("testplug_gain.so"), qPrintable(seen));
    QVERIFY(ChnlVSTEffects(kMaster).Snapshot().empty());
    QCOMPARE(Child<QCheckBox>(v.P(), "expVSTEffects")->text(), QString("VST Effects (0)"));

    // Once the folder is listed, the arrangement's plug-in loads; the old chain does not stay.
    TfVSTPluginsForm& d = v.OpenDialog();
    v.Scan(folder);
    d.close();
    ArrChanged = false;
    QVERIFY(v.w.ReadMidiFile((v.home / "three.mid").string()));
    QVERIFY(v.w.ReadMidiFile((v.home / "song.svl").string()));
    const auto chain = ChnlVSTEffects(kMaster).Snapshot();
    QCOMPARE(chain.size(), size_t{1});
    QCOMPARE(fs::path(chain[0]->FVSTFileName).filename().string(), std::string("testplug_gain.so"));
    QCOMPARE(Child<QListWidget>(v.P(), "lbVSTPlugins")->count(), 1);
    QCOMPARE(Child<QCheckBox>(v.P(), "expVSTEffects")->text(), QString("VST Effects (1)"));
    ArrChanged = false;
    QVERIFY(v.w.ReadMidiFile((v.home / "three.mid").string()));
    QVERIFY(v.w.ReadMidiFile((v.home / "song.svl").string()));
    QCOMPARE(ChnlVSTEffects(kMaster).Snapshot().size(), size_t{1});
  }

  // Each song brings its own channel chains: an arrangement's replace the last song's, a MIDI song
  // has none; what is saved is what the song has.
  void eachSongBringsItsOwnChannelChains() {
    TVstWindow v;
    const fs::path folder = PluginFolder(v.home.Home());
    QVERIFY(v.w.ReadMidiFile((v.home / "three.mid").string()));
    const int dry = PeakOf(v.Render());
    QVERIFY(dry > 1000);
    // B.svl holds the gain on channel 1, A.svl the three-parameter plug-in (both halve the sound).
    Child<QPushButton>(v.ChannelEffects(0), "btnAddOne")->click();
    v.Scan(folder);
    QVERIFY(v.AddToBus(folder / "testplug_gain.so", 0) != nullptr);
    v.D().close();
    v.w.ChannelEffects()->close();
    v.SaveArrangementAs(v.home / "B.svl");
    TChnlEffectsForm& fx = v.ChannelEffects(0);
    Child<QListWidget>(fx, "lbVSTPlugins")->setCurrentRow(0);
    Child<QPushButton>(fx, "btnRemove")->click();
    Child<QPushButton>(fx, "btnAddOne")->click();
    QVERIFY(v.AddToBus(folder / "testplug_params3.so", 0) != nullptr);
    v.D().close();
    fx.close();
    v.SaveArrangementAs(v.home / "A.svl");

    struct TStep {
      const char* file;
      const char* plugin;  // the one plug-in of channel 1, none for the MIDI song
    };
    size_t loadedAtFirstB = 0;
    QPointer<QWidget> editor;  // of the last song's plug-in, left open
    for (const TStep& step : {TStep{"B.svl", "testplug_gain.so"}, TStep{"A.svl", "testplug_params3.so"},
                              TStep{"B.svl", "testplug_gain.so"}, TStep{"three.mid", nullptr}}) {
      const QString at = step.file;
      QVERIFY2(v.w.ReadMidiFile((v.home / step.file).string()), qPrintable(at));
      QVERIFY2(editor.isNull(), "an editor goes before its plug-in");
      const auto chain = ChnlVSTEffects(0).Snapshot();
      QCOMPARE(chain.size(), size_t{step.plugin != nullptr ? 1u : 0u});
      if (step.plugin != nullptr) QCOMPARE(fs::path(chain[0]->FVSTFileName).filename().string(), std::string(step.plugin));
      TChnlEffectsForm& shown = v.ChannelEffects(0);
      QCOMPARE(Child<QCheckBox>(shown, "expVSTEffects")->text(), QString("VST Effects (%1)").arg(chain.size()));
      QCOMPARE(Child<QListWidget>(shown, "lbVSTPlugins")->count(), static_cast<int>(chain.size()));
      if (at == "A.svl") SaveScreen(&shown, "vst_channel_chain_of_arrangement");
      if (!chain.empty()) {
        Child<QListWidget>(shown, "lbVSTPlugins")->setCurrentRow(0);
        Child<QPushButton>(shown, "btnEditVST")->click();
        editor = static_cast<QWidget*>(static_cast<TfVSTPluginEditor*>(chain[0]->EditWindow));
        QVERIFY(editor != nullptr && editor->isVisible());
      }
      shown.close();
      const int peak = PeakOf(v.Render());
      const int expected = step.plugin != nullptr ? dry / 2 : dry;
      QVERIFY2(std::abs(peak - expected) <= 1, qPrintable(QString("%1: peak %2, expected %3").arg(at).arg(peak).arg(expected)));
      // Freed, not only taken off the bus: opening the same song again loads no more plug-ins.
      if (at == "B.svl" && loadedAtFirstB == 0) loadedAtFirstB = AllVSTPlugins.Count();
      if (at == "B.svl") QCOMPARE(AllVSTPlugins.Count(), loadedAtFirstB);
      // Saved as what the song has.
      const fs::path saved = v.home / (std::string("saved_") + step.file + ".svl");
      v.SaveArrangementAs(saved);
      TIniFile ini;
      QVERIFY(ini.LoadFromFile(saved.string()));
      QCOMPARE(ini.ReadInteger("ChnlSet0", "numVSTEffects", -1), static_cast<int>(chain.size()));
      ArrChanged = false;
    }
  }

  void editorWindowShowsParameterRows() {
    TVstWindow v;
    TFrameEffects& p = v.P();
    for (const char* kind : {"params3", "params20", "editor400"}) {
      auto plugin = OpenVstPlugin64(Plugin(kind).string());
      QVERIFY(plugin);
      p.AddVstPlugin(AllVSTPlugins.Add(std::move(plugin)));
    }
    p.SetVstExpanded(true);
    const auto chain = ChnlVSTEffects(kMaster).Snapshot();

    // Three parameters: three rows in a window sized for two; the third is a switch.
    Child<QListWidget>(p, "lbVSTPlugins")->setCurrentRow(0);
    Child<QPushButton>(p, "btnEditVST")->click();
    auto* e = static_cast<TfVSTPluginEditor*>(chain[0]->EditWindow);
    QVERIFY(e != nullptr && e->isVisible());
    QVERIFY(e->windowFlags() & Qt::WindowStaysOnTopHint);
    QCOMPARE(e->windowTitle(), QString("testplug_params3"));
    QCOMPARE(e->ShownParameters(), 3);
    QCOMPARE(e->height(), ParameterClientHeight(4, 0, kVstEditorBarHeight));
    QCOMPARE(Child<QLabel>(*Row(e, 0), "laP")->text(), QString("Gain"));
    QCOMPARE(Child<QLabel>(*Row(e, 0), "laV")->text(), QString("0.50 u"));
    QCOMPARE(Child<QSlider>(*Row(e, 0), "TrackBar1")->value(), 500);
    QVERIFY(Row(e, 2)->IsSwitch() && !Row(e, 1)->IsSwitch());
    QVERIFY(!Child<QCheckBox>(*Row(e, 2), "Switch1")->isChecked());
    // The track bar at 1000 sets 1.0; the switch is on only at exactly 1.0.
    Child<QSlider>(*Row(e, 1), "TrackBar1")->setValue(1000);
    QCOMPARE(chain[0]->GetParameter(1), 1.0f);
    QCOMPARE(Child<QLabel>(*Row(e, 1), "laV")->text(), QString("1.00 u"));
    Child<QCheckBox>(*Row(e, 2), "Switch1")->click();
    QCOMPARE(chain[0]->GetParameter(2), 1.0f);
    chain[0]->SetParameter(2, 0.999f);
    e->SetupEditorView();
    QVERIFY(!Child<QCheckBox>(*Row(e, 2), "Switch1")->isChecked());
    // Programs: the popup names them and sets the chosen one.
    QCOMPARE(Child<QComboBox>(*e, "popProgram")->count(), 2);
    QCOMPARE(Child<QComboBox>(*e, "popProgram")->itemText(1), QString("Hard"));
    Child<QComboBox>(*e, "popProgram")->setCurrentIndex(1);
    QCOMPARE(chain[0]->GetProgram(), 1);
    // "Enabled" switches the plug-in and ticks its entry.
    Child<QCheckBox>(*e, "cbEnabled")->click();
    QVERIFY(!chain[0]->Enabled);
    QCOMPARE(Child<QListWidget>(p, "lbVSTPlugins")->item(0)->checkState(), Qt::Unchecked);
    SaveScreen(e, "vst_params");
    // A close by the window manager closes the plug-in's editor; the button hides the window.
    QVERIFY(!Received(*chain[0], vst::effEditClose));
    e->close();
    QVERIFY(Received(*chain[0], vst::effEditClose));
    QVERIFY(!e->isVisible());
    QCOMPARE(chain[0]->EditWindow, static_cast<void*>(e));
    Child<QPushButton>(p, "btnEditVST")->click();
    QVERIFY(e->isVisible());
    Child<QPushButton>(p, "btnEditVST")->click();
    QVERIFY(!e->isVisible());

    // Twenty parameters: twelve rows.
    Child<QListWidget>(p, "lbVSTPlugins")->setCurrentRow(1);
    Child<QPushButton>(p, "btnEditVST")->click();
    auto* e20 = static_cast<TfVSTPluginEditor*>(chain[1]->EditWindow);
    QCOMPARE(e20->ShownParameters(), 12);
    QCOMPARE(e20->height(), ParameterClientHeight(12, 0, kVstEditorBarHeight));
    QCOMPARE(Child<QLabel>(*Row(e20, 11), "laP")->text(), QString("P12"));
    QVERIFY(!Child<QComboBox>(*e20, "popProgram")->isEnabled() || Child<QComboBox>(*e20, "popProgram")->count() == 1);
    QTest::keyClick(e20, Qt::Key_Escape);
    QVERIFY(!e20->isVisible());
    QVERIFY(Received(*chain[1], vst::effEditClose));

    // Without X11 an editor plug-in gets the parameter rows too.
    Child<QListWidget>(p, "lbVSTPlugins")->setCurrentRow(2);
    Child<QPushButton>(p, "btnEditVST")->click();
    auto* e400 = static_cast<TfVSTPluginEditor*>(chain[2]->EditWindow);
    QVERIFY(!e400->Embeds());
    QVERIFY(!e400->HasEditor());
    QCOMPARE(e400->ShownParameters(), 2);

    // Removing a plug-in closes its editor first.
    QVERIFY(e400->isVisible());
    Child<QPushButton>(p, "btnRemove")->click();
    QVERIFY(!e400->isVisible());
    QCOMPARE(ChnlVSTEffects(kMaster).Snapshot().size(), size_t{2});
  }
};

SV_WIDGET_TEST_MAIN(VstTest)
#include "vst_widgettest.moc"
