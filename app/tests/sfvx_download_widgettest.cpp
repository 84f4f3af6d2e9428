// The packed-SoundFont tab against an https server on 127.0.0.1: a checked download installed in
// place of an older copy, pause, cancel and closing during a transfer, the downloads that must not
// be installed, Uninstall, and the shop's links.
#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QTimer>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <filesystem>
#include <memory>
#include <thread>

#include "app/languages.h"
#include "app/main_window.h"
#include "app/tests/main_window_test_support.h"
#include "app/wait_popup.h"
#include "browser/preset_choosers.h"
#include "browser/sfvx_files_frame.h"
#include "browser/soundfont_manager.h"
#include "common/app_state.h"
#include "common/ini_file.h"
#include "platform/sync_event.h"
#include "program/program_state.h"
#include "program/tests/net_fixtures.h"
#include "song/midi_io.h"
#include "song/tests/smf_builder.h"
#include "soundfont/soundfont_list.h"
#include "soundfont/tests/sf2_builder.h"
#include "synth/sequencer.h"

using namespace sv;
using namespace sv::test;
namespace fs = std::filesystem;

namespace {

constexpr const char* kGuid = "{5F1A2B3C-1111-4222-8333-444444444444}";
constexpr const char* kServerPath = "/Sonavell/My_Piano_Set.sfvx";

// A packed SoundFont of about 12 KB (raw samples, so that no coding shrinks it); mark tells
// two copies apart.
std::string PackedBytes(const std::string& guid, int16_t mark) {
  Sf2Builder b = Sf2Builder::Simple(6000);
  b.guid = guid;
  b.samples[0].compressed = false;
  b.samples[0].frames[0] = mark;
  return b.BuildPacked();
}

// An install ends by opening the SoundFont manager, a modal dialog: the window's tests close it
// whenever it shows (only the manager: the wait popup may be the modal window on top meanwhile).
void CloseManagerWhenShown(QObject* owner) {
  auto* timer = new QTimer(owner);
  QObject::connect(timer, &QTimer::timeout, [] {
    for (QWidget* widget : QApplication::topLevelWidgets())
      if (auto* m = qobject_cast<TfRemoveSF2*>(widget); m != nullptr && m->isVisible()) m->reject();
  });
  timer->start(10);
}

bool DownloadFolderLeft(const fs::path& folder) {
  for (const auto& e : fs::directory_iterator(folder))
    if (e.path().filename().string().rfind(".sfvx-download-", 0) == 0) return true;
  return false;
}

// The https transport whose HEAD requests wait until released; the first one queues whileHeld
// to the GUI thread, which processes events meanwhile.
struct THeldHead : IHttpTransport {
  explicit THeldHead(std::shared_ptr<IHttpTransport> real) : real_(std::move(real)) {}
  THttpReply Get(const THttpRequest& request, const THttpBodySink& body) override { return real_->Get(request, body); }
  THttpReply Head(const THttpRequest& request) override {
    if (std::function<void()> f = std::exchange(whileHeld, nullptr)) QMetaObject::invokeMethod(qApp, f, Qt::QueuedConnection);
    released.WaitFor(std::chrono::seconds(10));
    return real_->Head(request);
  }
  std::function<void()> whileHeld;
  SyncEvent released{SyncEvent::Mode::ManualReset};

 private:
  std::shared_ptr<IHttpTransport> real_;
};

// A started window on the standard GM SoundFont and without a song, its tab open, its transport
// trusting the server. The deferred start is done before the test acts: left to its timer, it
// would load the start song at a moment that depends on the machine's speed, and a change of the
// default SoundFont after that asks for the song's presets in a modal chooser.
struct TWin {
  explicit TWin(const std::function<void(const fs::path& data)>& before = {}) {
    LinkProgramData(home.DataFolder());
    fs::remove(home.DataFolder() / "33H_R&P.mid");
    if (before) before(home.DataFolder());
    // Online: else the deferred start's version fetch switches the tab off.
    fake.Version->Offline = false;
    StartWithViews(w);
    fake.Opened.clear();  // the first start's version notes
    CloseManagerWhenShown(&w);
    frame = w.SFVXFiles();
    frame->SetTransport(CreateHttpsTransport(cert.CertFile.string()));
    if (QTest::qWaitForWindowExposed(&w)) QTest::keyClick(&w, Qt::Key_6, Qt::AltModifier);
  }
  ~TWin() { server.Release(); }
  // The frame's control by its name, as the user finds it.
  template <class W>
  W* Control(const char* name) const {
    return Child<W>(*frame, name);
  }
  std::string Target() const { return (home.DataFolder() / "My_Piano_Set.sfvx").string(); }
  // The server's one offer "My Piano Set" for these bytes.
  void Offer(const std::string& sha256, uint64_t size, const std::string& base = {}) {
    TIniFile ini;
    ini.WriteString("Server", "Base", base.empty() ? server.Base() : base);
    ini.WriteString("Server", "Web2", "https://shop.example.org/sf");
    ini.WriteString("piano", "Name", "My Piano Set");
    ini.WriteString("piano", "GUID", kGuid);
    ini.WriteString("piano", "Size", std::to_string(size));
    ini.WriteString("piano", "SHA256", sha256);
    frame->SetOffers(ReadSFVXOffers(ini));
    Control<QListWidget>("ListBox1")->setCurrentRow(0);
  }
  void Serve(const std::string& body) {
    server.Set(kServerPath, 200, body);
    Offer(Sha256Hex(body), body.size());
  }
  void ClickDownload() { QTest::mouseClick(Control<QPushButton>("btnDownload"), Qt::LeftButton); }
  // The old copy of the offered SoundFont, expanded and made the default.
  TSf2Riff* InstallOldCopy(const std::string& bytes) {
    WriteWholeFile(Target(), bytes);
    TSf2Riff* old = w.SoundFontController().ExtractSFVXFile(Target());
    w.SoundFontController().ChangeDefSF2(old, false);
    return old;
  }
  int Progress() const { return Child<QProgressBar>(*Child<TWaitPopup>(w, "WaitPopup"), "ProgressBar1")->value(); }
  // A download of body that the server holds after kHeld bytes; true once they arrived.
  static constexpr int kHeld = 4000;
  bool StartHeld(const std::string& body) {
    Serve(body);
    server.Hold(kServerPath, kHeld);
    ClickDownload();
    return WaitFor([&] { return Progress() >= kHeld; });
  }

  TTestHome home;
  TFakeEnv fake;
  TfSVMainWin2 w{fake.Make()};
  TempDir certDir;
  TTestCertificate cert = MakeTestCertificate(certDir.Path(), "server");
  TTlsServer server{cert};
  TFrameSFVXFiles* frame = nullptr;
};

}  // namespace

class SFVXDownloadTest : public QObject {
  Q_OBJECT

 private slots:
  // While the HEAD request runs, the download is running already: a click on the offer leaves
  // the button off, and a second download does not start.
  void aSecondDownloadWaitsForTheFirst() {
    TWin t;
    const std::string bytes = PackedBytes(kGuid, 3);
    t.Serve(bytes);
    auto held = std::make_shared<THeldHead>(CreateHttpsTransport(t.cert.CertFile.string()));
    t.frame->SetTransport(held);
    bool runningDuringHead = false, buttonOffDuringHead = false;
    held->whileHeld = [&] {
      runningDuringHead = t.frame->Downloading;
      QListWidget* list = t.Control<QListWidget>("ListBox1");
      QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
      buttonOffDuringHead = !t.Control<QPushButton>("btnDownload")->isEnabled();
      t.ClickDownload();
      held->released.Set();
    };
    t.ClickDownload();
    QVERIFY(WaitFor([&] {
      return !t.frame->Downloading &&
             t.fake.Engine.SoundFonts.SF2Files.Held(t.fake.Engine.SoundFonts.SF2Files.Find(t.Target())) != nullptr;
    }));
    QVERIFY(runningDuringHead && buttonOffDuringHead);
    QCOMPARE(t.server.Paths(), (std::vector<std::string>{kServerPath, kServerPath}));  // one HEAD, one GET
    QVERIFY(ReadWholeFile(t.Target()) == bytes);
    QVERIFY(t.Control<QPushButton>("btnDownload")->isEnabled());
  }

  void installsTheCheckedCopyWhereTheOldOneWasUsed() {
    TWin t;
    const std::string oldBytes = PackedBytes(kGuid, 1);
    TSf2Riff* old = t.InstallOldCopy(oldBytes);
    QVERIFY(t.fake.Engine.SoundFonts.DefaultSF2Riff.load() == old);
    // A song whose channel 1 takes its program from the old copy.
    SmfBuilder smf(1, 96);
    smf.Track().Program(0, 0, 0).NoteOn(0, 0, 60, 100).NoteOff(96, 0, 60);
    WriteWholeFile(t.home / "song.mid", smf.Bytes());
    QVERIFY(t.w.ReadMidiFile((t.home / "song.mid").string()));
    QVERIFY(t.w.SoundFontController().ChangeChnlSF2(old, 0));
    QVERIFY(!MidiIO->ChnlProgs[0].empty() && MidiIO->ChnlProgs[0][0].P != nullptr);
    QVERIFY(MidiIO->ChnlProgs[0][0].P.load()->Sf2 == old);
    // The old copy is freed during the install: a fresh object may take its address.
    const std::weak_ptr<TSf2Riff> oldCopy = t.fake.Engine.SoundFonts.Ref(old);
    auto isOld = [&](const TSf2Riff* sf) { return !oldCopy.expired() && sf == old; };

    const std::string newBytes = PackedBytes(kGuid, 2);
    t.Serve(newBytes);
    // While the new copy is expanded, the standard GM SoundFont stands in for the old one.
    std::chrono::steady_clock::time_point now{};
    t.w.SoundFontController().CacheHooks.Now = [&] { return now += std::chrono::milliseconds(600); };
    TSf2Riff* defaultWhileExpanding = nullptr;
    t.w.SoundFontController().CacheHooks.Progress = [&](int, int) {
      defaultWhileExpanding = t.fake.Engine.SoundFonts.DefaultSF2Riff.load();
    };
    QCoreApplication::processEvents();  // the offers' layout
    SaveScreen(&t.w, "sfvx_tab");
    // The SoundFont manager opens at the end, through its button (counted once it has closed).
    int managerOpened = 0;
    QObject::connect(Child<QPushButton>(t.w, "btnManageSFs"), &QPushButton::clicked, &t.w, [&] { ++managerOpened; });
    t.ClickDownload();
    auto installed = [&] {
      return t.fake.Engine.SoundFonts.SF2Files.Held(t.fake.Engine.SoundFonts.SF2Files.Find(t.Target()));
    };
    QVERIFY(WaitFor([&] {
      return !t.frame->Downloading && !isOld(installed()) &&
             t.fake.Engine.SoundFonts.DefaultSF2Riff.load() == installed();
    }));

    TSf2Riff* fresh = installed();
    QVERIFY(defaultWhileExpanding == t.fake.Engine.SoundFonts.StdGMRiff.load());
    QCOMPARE(fresh->FileName, t.Target());
    QVERIFY(ReadWholeFile(t.Target()) == newBytes);
    QVERIFY(!fs::exists(t.Target() + "-bak"));
    QVERIFY(!DownloadFolderLeft(t.home.DataFolder()));
    QVERIFY(fs::exists(fresh->CacheFile));
    QVERIFY(t.fake.Engine.SoundFonts.SF2Files.Held(t.fake.Engine.SoundFonts.SF2Files.Find(t.Target())) == fresh);
    for (int ch = 0; ch < 16; ++ch) QVERIFY(t.fake.Engine.SoundFonts.ChnlSF2[static_cast<size_t>(ch)].load() == fresh);
    QVERIFY(MidiIO->ChnlProgs[0][0].P != nullptr && MidiIO->ChnlProgs[0][0].P.load()->Sf2 == fresh);
    QVERIFY(!Child<TWaitPopup>(t.w, "WaitPopup")->isVisible());
    QVERIFY(!t.Control<QPushButton>("btnPause")->isEnabled() && !t.Control<QPushButton>("btnCancel")->isEnabled());
    QVERIFY(WaitFor([&] { return managerOpened == 1; }));
    QCOMPARE(t.server.Paths(), (std::vector<std::string>{kServerPath, kServerPath}));  // HEAD, GET
  }

  // The preset popup left open on the old copy while a download replaces it: the old copy is
  // freed, and a click on a line of the popup gives the song's entry a preset in use.
  void aPresetPopupLeftOpenFollowsTheReplacedCopy() {
    TWin t;
    TSf2Riff* old = t.InstallOldCopy(PackedBytes(kGuid, 1));
    SmfBuilder smf(1, 96);
    smf.Track().Program(0, 0, 0).NoteOn(0, 0, 60, 100).NoteOff(96, 0, 60);
    WriteWholeFile(t.home / "song.mid", smf.Bytes());
    QVERIFY(t.w.ReadMidiFile((t.home / "song.mid").string()));
    QVERIFY(t.fake.Engine.SoundFonts.ChnlPresets[0].load() != nullptr &&
            t.fake.Engine.SoundFonts.ChnlPresets[0].load()->Sf2 == old);
    const std::weak_ptr<TSf2Riff> oldCopy = t.fake.Engine.SoundFonts.Ref(old);
    OpenPresetPopup(t.w, 0);
    t.Serve(PackedBytes(kGuid, 2));
    t.ClickDownload();
    QVERIFY(WaitFor([&] { return !t.frame->Downloading && oldCopy.expired(); }));
    QCOMPARE(ClickFirstPresetLine(t.w, 0), QString());
    SaveScreen(t.w.PresetsTree(), "presets_tree_replaced_copy");
    t.w.PresetsTree()->close();
  }

  void pauseHoldsTheTransferUntilContinued() {
    TWin t;
    const std::string body = PackedBytes(kGuid, 3);
    QVERIFY(t.StartHeld(body));
    QVERIFY(Child<TWaitPopup>(t.w, "WaitPopup")->isVisible());
    QVERIFY(t.Control<QPushButton>("btnPause")->isEnabled() && t.Control<QPushButton>("btnCancel")->isEnabled() &&
            !t.Control<QPushButton>("btnDownload")->isEnabled());
    SaveScreen(&t.w, "sfvx_download");
    // Another default SoundFont waits for the download's install, and the box says so.
    TSoundFontSet& fonts = t.fake.Engine.SoundFonts;
    TSf2Riff* before = fonts.DefaultSF2Riff.load();
    QString seen;
    for (int language = kLanguageCount - 1; language >= 0; --language) {
      ChooseLanguage(t.w, language);
      seen.clear();
      AnswerNextBox("btnOK", &seen, QString("refused_during_download_%1").arg(LanguageCode(language)));
      ClickInDropDownLater(t.w.SoundFontChooser(), qtTrId("TfSoundFonts.Open"));
      Child<QPushButton>(t.w, "btnMenuSF2")->click();
      QVERIFY(WaitFor([&] { return !seen.isEmpty(); }));
      QCOMPARE(seen, qtTrId("strSFVXBeingDownloaded"));
      QVERIFY(fonts.DefaultSF2Riff.load() == before);
    }
    QCOMPARE(seen, QString("A ViXpacked SoundFont is being downloaded. Please try again when the download is done."));
    QTest::mouseClick(t.Control<QPushButton>("btnPause"), Qt::LeftButton);
    QCOMPARE(t.Control<QPushButton>("btnPause")->text(), QString("Continue"));
    t.server.Release();
    // The next block is counted, then held before it is written.
    QVERIFY(WaitFor([&] { return t.Progress() > TWin::kHeld; }));
    QCOMPARE(fs::file_size(t.frame->tmpFile), uintmax_t{TWin::kHeld});
    QVERIFY(t.frame->Downloading);
    QTest::mouseClick(t.Control<QPushButton>("btnPause"), Qt::LeftButton);
    QCOMPARE(t.Control<QPushButton>("btnPause")->text(), QString("Pause"));
    QVERIFY(WaitFor(
        [&] { return !t.frame->Downloading && t.fake.Engine.SoundFonts.SF2Files.Find(t.Target()) != nullptr; }));
    QVERIFY(ReadWholeFile(t.Target()) == body);
    QVERIFY(t.fake.Engine.SoundFonts.DefaultSF2Riff.load() ==
            t.fake.Engine.SoundFonts.StdGMRiff.load());  // no old copy was the default
  }

  void cancelWhilePausedRemovesTheTemporaryFile() {
    TWin t;
    QVERIFY(t.StartHeld(PackedBytes(kGuid, 4)));
    QTest::mouseClick(t.Control<QPushButton>("btnPause"), Qt::LeftButton);
    QVERIFY(fs::exists(t.frame->tmpFile));
    QTest::mouseClick(t.Control<QPushButton>("btnCancel"), Qt::LeftButton);
    QVERIFY(!t.Control<QPushButton>("btnPause")->isChecked());
    QCOMPARE(t.Control<QPushButton>("btnPause")->text(), QString("Pause"));
    QVERIFY(WaitFor([&] { return !t.frame->Downloading; }));
    QVERIFY(!DownloadFolderLeft(t.home.DataFolder()));
    QVERIFY(!fs::exists(t.Target()));
    QVERIFY(t.fake.Engine.SoundFonts.SF2Files.Find(t.Target()) == nullptr);
    QVERIFY(!Child<TWaitPopup>(t.w, "WaitPopup")->isVisible());
    QVERIFY(!t.Control<QPushButton>("btnPause")->isEnabled() && t.Control<QPushButton>("btnDownload")->isEnabled());
  }

  void closingWhilePausedEndsTheDownload() {
    TWin t;
    QVERIFY(t.StartHeld(PackedBytes(kGuid, 5)));
    QTest::mouseClick(t.Control<QPushButton>("btnPause"), Qt::LeftButton);
    QVERIFY(t.w.close());
    QVERIFY(!t.frame->Downloading);
    QVERIFY(!DownloadFolderLeft(t.home.DataFolder()));
    QVERIFY(!fs::exists(t.Target()));
  }

  void refusedDownloadsKeepTheOldCopyAndItsUses() {
    TWin t;
    const std::string oldBytes = PackedBytes(kGuid, 1);
    TSf2Riff* old = t.InstallOldCopy(oldBytes);
    const std::string cache = old->CacheFile;
    const std::string good = PackedBytes(kGuid, 6);
    const QString notFound = "File not found", failed = "Download error";
    struct TCase {
      const char* what;
      long status;
      std::string body;
      size_t sendOnly;
      std::string sha;     // offered; empty: the body's
      uint64_t size;       // offered; 0: the body's
      QString message;
      bool get;            // the body was asked for
    } cases[] = {
        {"an error page", 200, std::string(5000, 'e'), std::string::npos, "", 20000, notFound, false},
        {"a server error", 500, good, std::string::npos, "", 0, notFound, false},
        {"another length", 200, good, std::string::npos, "", good.size() + 1, failed, false},
        {"truncated", 200, good, 6000, "", 0, failed, true},
        {"a wrong digest", 200, good, std::string::npos, Sha256Hex("other"), 0, failed, true},
        {"another GUID", 200, PackedBytes("{5F1A2B3C-1111-4222-8333-999999999999}", 6), std::string::npos, "", 0, failed, true},
        {"no SoundFont", 200, std::string(good.size(), 'x'), std::string::npos, "", 0, failed, true},
    };
    for (const TCase& c : cases) {
      const size_t before = t.server.Paths().size();
      t.server.Set(kServerPath, c.status, c.body, {}, c.sendOnly);
      t.Offer(c.sha.empty() ? Sha256Hex(c.body) : c.sha, c.size == 0 ? c.body.size() : c.size);
      QString seen;
      AnswerNextBox("btnOK", &seen);
      t.ClickDownload();
      QVERIFY2(WaitFor([&] { return !seen.isEmpty() && !t.frame->Downloading; }), c.what);
      QVERIFY2(seen == c.message, c.what);
      QVERIFY2(t.server.Paths().size() - before == (c.get ? 2u : 1u), c.what);
      QVERIFY2(ReadWholeFile(t.Target()) == oldBytes, c.what);
      QVERIFY2(t.fake.Engine.SoundFonts.DefaultSF2Riff.load() == old &&
                   t.fake.Engine.SoundFonts.SF2Files.Held(t.fake.Engine.SoundFonts.SF2Files.Find(t.Target())) == old,
               c.what);
      QVERIFY2(fs::exists(cache) && !fs::exists(t.Target() + "-bak"), c.what);
      QVERIFY2(!DownloadFolderLeft(t.home.DataFolder()) && !Child<TWaitPopup>(t.w, "WaitPopup")->isVisible(), c.what);
    }

    // Refused before any request: an http server, an http link, a download while playing.
    const int connections = t.server.Connections();
    QString seen;
    t.Offer(Sha256Hex(good), good.size(), "http://127.0.0.1:" + std::to_string(t.server.Port()) + "/");
    AnswerNextBox("btnOK", &seen);
    t.ClickDownload();
    QCOMPARE(seen, failed);
    t.Serve(good);
    seen.clear();
    AnswerNextBox("btnOK", &seen);
    t.frame->Download("http://127.0.0.1:" + std::to_string(t.server.Port()) + kServerPath);
    QCOMPARE(seen, failed);
    seen.clear();
    t.fake.Engine.Playing = true;
    AnswerNextBox("btnOK", &seen);
    t.ClickDownload();
    t.fake.Engine.Playing = false;
    QCOMPARE(seen, QString("You must stop playback at first"));
    QCOMPARE(t.server.Connections(), connections);
    QVERIFY(t.fake.Engine.SoundFonts.DefaultSF2Riff.load() == old);
  }

  void uninstallAsksFirstThenTakesTheSoundFontOutOfUse() {
    TWin t;
    TSf2Riff* old = t.InstallOldCopy(PackedBytes(kGuid, 1));
    t.w.SoundFontController().ChangeChnlSF2(old, 2);
    const std::string cache = old->CacheFile;
    QString seen;
    AnswerNextBox("btnNo", &seen);
    QVERIFY(!t.frame->Uninstall(kGuid, true));
    QCOMPARE(seen, QString("The SoundFont My_Piano_Set.sfvx has been installed by Sonavell. Do you want to completely "
                           "uninstall and delete all data?"));
    QVERIFY(t.fake.Engine.SoundFonts.DefaultSF2Riff.load() == old && t.fake.Engine.SoundFonts.ChnlSF2[2].load() == old);
    QVERIFY(fs::exists(cache) && t.fake.Engine.SoundFonts.SF2Files.Find(t.Target()) != nullptr);

    AnswerNextBox("btnYes");
    QVERIFY(t.frame->Uninstall("5f1a2b3c-1111-4222-8333-444444444444", true));  // braces and case aside
    QVERIFY(t.fake.Engine.SoundFonts.DefaultSF2Riff.load() == t.fake.Engine.SoundFonts.StdGMRiff.load() &&
            t.fake.Engine.SoundFonts.AltGMRiff.load() == t.fake.Engine.SoundFonts.StdGMRiff.load());
    for (int ch = 0; ch < 16; ++ch)
      QVERIFY(t.fake.Engine.SoundFonts.ChnlSF2[static_cast<size_t>(ch)].load() ==
              t.fake.Engine.SoundFonts.StdGMRiff.load());
    QVERIFY(t.frame->selDef);
    QVERIFY(!fs::exists(cache));
    QVERIFY(t.fake.Engine.SoundFonts.SF2Files.Find(t.Target()) == nullptr);
    QVERIFY(fs::exists(t.Target()));  // the file itself is the manager's to throw away
  }

  void uninstallingTheFreeGMSoundFontLeavesNothingOfIt() {
    const std::string freeGuid = "{0F0F0F0F-1111-4222-8333-444444444444}";
    TWin t([&](const fs::path& data) { WriteWholeFile(data / "SVLFreeSFVX GM.sfvx", PackedBytes(freeGuid, 7)); });
    TSf2Riff* freeGM = t.fake.Engine.SoundFonts.FreeGMRiff.load();
    QVERIFY(freeGM != nullptr && t.fake.Engine.SoundFonts.DefaultSF2Riff.load() == freeGM);
    QVERIFY(t.frame->Uninstall(freeGuid, false));
    QVERIFY(t.fake.Engine.SoundFonts.FreeGMRiff.load() == nullptr);
    QVERIFY(t.fake.Engine.SoundFonts.DefaultSF2Riff.load() == t.fake.Engine.SoundFonts.StdGMRiff.load() &&
            t.fake.Engine.SoundFonts.AltGMRiff.load() == t.fake.Engine.SoundFonts.StdGMRiff.load());
    for (int ch = 0; ch < 16; ++ch)
      QVERIFY(t.fake.Engine.SoundFonts.ChnlSF2[static_cast<size_t>(ch)].load() ==
              t.fake.Engine.SoundFonts.StdGMRiff.load());
    for (int i = 0; i < t.fake.Engine.SoundFonts.SF2Files.Count(); ++i) {
      const TSf2Riff* held = t.fake.Engine.SoundFonts.SF2Files.Held(t.fake.Engine.SoundFonts.SF2Files.Entry(i));
      QVERIFY(held == nullptr || held->GUID != freeGuid);
    }
  }

  // A build without offers, or offline, says so in the empty list instead of a blank box; offers
  // take its place.
  void anEmptyListSaysWhy() {
    TWin t;
    QVERIFY(t.frame->Offers().Files.empty());
    QVERIFY(t.Control<QLabel>("laNoOffers")->isVisible());
    QVERIFY(t.Control<QLabel>("laNoOffers")->text().contains("this build names no site"));
    Offline = true;
    t.frame->DisableWebFunctions();
    QVERIFY(t.Control<QLabel>("laNoOffers")->text().contains("cannot be reached (no connection"));
    Offline = false;
    t.Offer(std::string(64, 'a'), 20000);
    QVERIFY(!t.Control<QLabel>("laNoOffers")->isVisible());
    QCOMPARE(t.Control<QListWidget>("ListBox1")->count(), 1);
  }

  void shopLinksOpenOnlyOnline() {
    TWin t;
    QCOMPARE(t.w.ActiveTab(), int(kTabSFVX));  // by Alt+6
    QVERIFY(t.w.height() >= WindowBaseHeight + 425);
    t.Offer(std::string(64, 'a'), 20000);
    QVERIFY(t.Control<QPushButton>("btnWeb2")->isVisible() && !t.Control<QPushButton>("btnWeb1")->isVisible());
    QCOMPARE(t.Control<QPushButton>("btnWeb2")->text(), QString("shop.example.org"));
    Offline = true;
    QTest::mouseClick(t.Control<QPushButton>("btnWeb2"), Qt::LeftButton);
    QVERIFY(t.fake.Opened.empty());
    Offline = false;
    QTest::mouseClick(t.Control<QPushButton>("btnWeb2"), Qt::LeftButton);
    QCOMPARE(t.fake.Opened, (std::vector<QUrl>{QUrl("https://shop.example.org/sf")}));
    // The notice follows the language, from the built-in texts.
    QVERIFY(t.Control<QLabel>("laNotice")->text().startsWith("Buy one of our SoundFonts"));
    Language = 3;
    QEvent change(QEvent::LanguageChange);
    QCoreApplication::sendEvent(t.frame, &change);
    Language = 0;
    QVERIFY(t.Control<QLabel>("laNotice")->text().startsWith("Kaufen Sie einen unserer SoundFonts"));
  }
};

SV_WIDGET_TEST_MAIN(SFVXDownloadTest)
#include "sfvx_download_widgettest.moc"
