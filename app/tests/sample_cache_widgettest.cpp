// Expanding a packed SoundFont from the window: the wait popup while the cache builds, a cache
// that is current, a bad sample and a failed install.
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <filesystem>
#include <string_view>
#include <utility>

#include "app/languages.h"
#include "app/main_window.h"
#include "app/tests/main_window_test_support.h"
#include "app/wait_popup.h"
#include "browser/soundfont_chooser.h"
#include "common/atomic_file.h"
#include "soundfont/soundfont_list.h"
#include "soundfont/tests/sf2_builder.h"

using namespace sv;
using namespace sv::test;
namespace fs = std::filesystem;

namespace {

// Expands packed SoundFonts through the window's SoundFont controller and checks the cache file,
// the controls and the message boxes. WritePacked repeats one 300-frame sample, so a cache is
// expected to hold samples * 300 * 2 bytes plus a trailer; badLast damages the last sample's
// stored data. The build runs inside the extract call, so the tests look at the window in
// mid-build from the CacheHooks.Progress callback. For the same reason an answer to a modal box
// has to be armed before the call that opens it.
void WritePacked(const fs::path& path, const std::string& guid, int samples, bool badLast) {
  Sf2Builder b = Sf2Builder::Simple(300);
  b.guid = guid;
  b.samples.assign(static_cast<size_t>(samples), b.samples[0]);
  if (badLast) b.samples.back().stored = std::string("nope") + std::string(40, 'x');
  WriteWholeFile(path, b.BuildPacked());
}

// A started window on a plain SoundFont, with a clock that runs 40 ms a reading.
struct TWin {
  TWin() : w(fake.Make()) {
    WriteFixtureSoundFont(home / "plain.sf2");
    fake.OpenAnswers = {QString::fromStdString((home / "plain.sf2").string())};
    // Time advances by readings and not by the machine's speed: 25 readings make one second. The
    // count of readings also shows whether a build ran.
    w.SoundFontController().CacheHooks.Now = [this] {
      ++clockReads;
      return now += std::chrono::milliseconds(40);
    };
    w.FormCreate();
    w.CreateForms();
    w.show();
  }
  // Members are built in this order and destroyed in reverse: fake must exist before w, which is
  // made from fake.Make(), and both home and fake must outlive the window.
  TTestHome home;
  TFakeEnv fake;
  TfSVMainWin2 w;
  std::chrono::steady_clock::time_point now{};
  int clockReads = 0;
};

}  // namespace

class SampleCacheWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void buildsUnderThePopupOnceThenLeavesACurrentCache() {
    TWin t;
    const fs::path file = t.home / "big.sfvx";
    WritePacked(file, "{AAAAAAAA-1111-4222-8333-444444444444}", 60, false);
    bool sawBuild = false;
    t.w.SoundFontController().CacheHooks.Progress = [&](int, int count) {
      // Progress may be called many times, but the checks and the picture are needed once. The
      // flag is set before them because a failing QVERIFY returns from this lambda only, not from
      // the test.
      if (sawBuild) return;
      sawBuild = true;
      QCOMPARE(count, 60);
      QVERIFY(Child<TWaitPopup>(t.w, "WaitPopup")->isVisible());
      QVERIFY(!Child<QPushButton>(t.w, "btnExit")->isEnabled());
      QVERIFY(t.w.SoundFontController().ExtractingSF2Riff() != nullptr);
      QVERIFY(!t.w.close());  // closing waits for the build
      SaveScreen(&t.w, "cache_build");
    };
    TSf2Riff* sf = t.w.SoundFontController().ExtractSFVXFile(file.string());
    QVERIFY(sawBuild);
    QVERIFY(t.fake.Engine.SoundFonts.SF2Files.Find(file.string()) != nullptr);
    // 60 samples of 300 frames at 2 bytes make 36000 bytes; the rest is the trailer, of which only
    // the size is used.
    QVERIFY(fs::file_size(sf->CacheFile) == 60u * 300 * 2 + sf->SampleCacheTrailer(0).size());
    QVERIFY(!Child<TWaitPopup>(t.w, "WaitPopup")->isVisible());
    QVERIFY(Child<QPushButton>(t.w, "btnExit")->isEnabled());
    QVERIFY(t.w.SoundFontController().ExtractingSF2Riff() == nullptr);
    // A cache not older than the file: nothing is built.
    const int reads = t.clockReads;
    const auto built = fs::last_write_time(sf->CacheFile);
    t.w.SoundFontController().ExtractSFVX(sf);
    // An unread clock shows that no build began. The write time alone could miss a rewrite that
    // falls within the file system's time resolution.
    QCOMPARE(t.clockReads, reads);
    QVERIFY(fs::last_write_time(sf->CacheFile) == built);
  }

  // A strip's SoundFont chooser left open beside a build: a packed file opened from it now, or a
  // listed one chosen, is refused with a box that says what runs, the chooser closes and nothing
  // changes.
  void theChooserWaitsForTheBuild() {
    TWin t;
    WriteFixtureSong(t.home / "song.mid");
    QVERIFY(t.w.ReadMidiFile((t.home / "song.mid").string()));
    const fs::path listed = t.home / "listed.sfvx", other = t.home / "other.sfvx";
    WritePacked(listed, "{DDDDDDDD-1111-4222-8333-444444444444}", 2, false);
    WritePacked(other, "{EEEEEEEE-1111-4222-8333-444444444444}", 2, false);
    TSoundFontSet& fonts = t.fake.Engine.SoundFonts;
    fonts.SF2Files.AddFileToLists(listed.string());
    TfSoundFonts* chooser = t.w.SoundFontChooser();
    QListWidget* list = Child<QListWidget>(*chooser, "lbSFonts");
    TSf2Riff* before = fonts.ChnlSF2[0].load();
    struct TBuild {
      const char* line;  // what is clicked in the chooser meanwhile
      int language;
    };
    // The two ways to pick a file alternate over the languages: opening a new file in 0, 2 and 4,
    // choosing the listed one in 1 and 3.
    const TBuild builds[] = {{"Open ...", 0}, {"listed.sfvx", 1}, {"Open ...", 2}, {"listed.sfvx", 3}, {"Open ...", 4}};
    for (const TBuild& build : builds) {
      ChooseLanguage(t.w, build.language);
      // Each refusal closes the chooser, so every round has to open it again.
      Child<QPushButton>(*t.w.ChannelStrips()[0], "btnSoundFont")->click();
      QVERIFY(chooser->isVisible());
      QString seen;
      bool tried = false;
      t.w.SoundFontController().CacheHooks.Progress = [&](int, int) {
        // The flag is set before the click, so a later or nested progress call returns at once.
        // After the build it tells that the click was tried.
        if (std::exchange(tried, true)) return;
        // Were the open let through, it would get other.sfvx, and the Find check below would
        // notice. An answer left unused is cleared at the end of the round.
        t.fake.OpenAnswers.push_back(QString::fromStdString(other.string()));
        AnswerNextBox("btnOK", &seen, QString("refused_during_cache_build_%1").arg(LanguageCode(build.language)));
        // The open line is found by its position because its text follows the language; a file
        // name is the same in all of them.
        QListWidgetItem* item =
            std::string_view(build.line) == "Open ..." ? list->item(0) : ItemNamed(list, build.line);
        QVERIFY(item != nullptr);
        ClickItem(list, item);
      };
      const fs::path big = t.home / ("big" + std::to_string(build.language) + ".sfvx");
      // A new file name and GUID for each round keep an earlier round's cache from serving this
      // one, which would leave Progress uncalled. The language digit completes the GUID's last
      // group of twelve.
      WritePacked(big, "{FFFFFFFF-1111-4222-8333-44444444444" + std::to_string(build.language) + "}", 60, false);
      t.w.SoundFontController().ExtractSFVXFile(big.string());
      QVERIFY2(tried, build.line);
      QCOMPARE(seen, qtTrId("strSamplesBeingExpanded"));
      QVERIFY2(!chooser->isVisible(), build.line);
      QVERIFY(fonts.SF2Files.Find(other.string()) == nullptr);
      QVERIFY(fonts.ChnlSF2[0].load() == before);
      t.fake.OpenAnswers.clear();
    }
    // Language 0 again, so that the text can be compared with the English literal.
    ChooseLanguage(t.w, 0);
    QCOMPARE(qtTrId("strSamplesBeingExpanded"),
             QString("Audio samples are being expanded from a ViXpacked SoundFont. Please try again when that is done."));
  }

  void aBadSampleIsNamedAndTheRestStaysSilent() {
    TWin t;
    const fs::path file = t.home / "bad.sfvx";
    WritePacked(file, "{BBBBBBBB-1111-4222-8333-444444444444}", 3, true);
    QString seen;
    AnswerNextBox("btnOK", &seen);
    TSf2Riff* sf = t.w.SoundFontController().ExtractSFVXFile(file.string());
    QCOMPARE(seen, QString::fromStdString(file.string()) + " is not of correct format. Not decompressed.");
    // The two good samples, the bad one as silence, the trailer.
    QVERIFY(fs::file_size(sf->CacheFile) == 3u * 300 * 2 + sf->SampleCacheTrailer(0).size());
    // Index 2 is the last of the three samples, the one badLast damaged. Its wave is loaded first,
    // since the pointer read next comes from it.
    QVERIFY(sf->GetRSampleDataWav(2));
    const int16_t* wave = sf->AllSamples[2].Wave.load();
    QVERIFY(std::all_of(wave, wave + 300, [](int16_t v) { return v == 0; }));
    QVERIFY(Child<QPushButton>(t.w, "btnExit")->isEnabled() && Child<QWidget>(t.w, "layTop")->isEnabled());
  }

  void aFailedInstallTellsAndRestoresEverything() {
    TWin t;
    const fs::path file = t.home / "font.sfvx";
    WritePacked(file, "{CCCCCCCC-1111-4222-8333-444444444444}", 4, false);
    TSf2Riff* sf = t.w.SoundFontController().ExtractSFVXFile(file.string());
    // The first expansion gives the cache that the failed install must leave byte for byte as it
    // was.
    const std::string old = ReadWholeFile(sf->CacheFile);
    QString seen;
    AnswerNextBox("btnOK", &seen);
    InjectRenameFailureForTesting(true);
    // The cache is current here, and a plain call would build nothing; the second argument makes
    // it build again and so reach the failing rename.
    t.w.SoundFontController().ExtractSFVX(sf, true);
    // Switched off before any check: a failing one returns from the test and would leave the
    // failure on for whatever runs next.
    InjectRenameFailureForTesting(false);
    QVERIFY(seen.startsWith("Could not extract data. Reason: "));
    QCOMPARE(ReadWholeFile(sf->CacheFile), old);
    QVERIFY(sf->CacheIsOpen());
    QVERIFY(!Child<TWaitPopup>(t.w, "WaitPopup")->isVisible());
    QVERIFY(Child<QPushButton>(t.w, "btnExit")->isEnabled() && Child<QWidget>(t.w, "layTop")->isEnabled());
    QVERIFY(t.w.SoundFontController().ExtractingSF2Riff() == nullptr);
  }
};

SV_WIDGET_TEST_MAIN(SampleCacheWindowTest)
#include "sample_cache_widgettest.moc"
