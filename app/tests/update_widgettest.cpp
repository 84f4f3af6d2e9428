// The update at closing: the question, the download under the wait popup, the verified package
// unpacked into the data folder, and its script started by path.
#include <QLabel>
#include <QVBoxLayout>
#include <filesystem>

#include "app/main_window.h"
#include "app/wait_popup.h"
#include "program/program_state.h"
#include "program/tests/net_fixtures.h"
#include "app/tests/main_window_test_support.h"
#include "app/version_update.h"
#include "common/app_state.h"
#include "common/ini_file.h"

using namespace sv;
using namespace sv::test;
namespace fs = std::filesystem;

namespace {

// Ends in a slash because the paths are joined to it by plain concatenation.
constexpr const char* kSite = "https://site.test/";
const std::string kPackageUrl = std::string(kSite) + "Sonavell/Sonavell641.2.3.5.zip";

}  // namespace

// Each test publishes a package, starts the window, queues the answers to the boxes and then
// closes the window. The answers must be queued before close(), because the boxes open while it
// runs. Afterwards the files in the data folder, the recorded process starts and the stored option
// show what the update did.
class UpdateTest : public QObject {
  Q_OBJECT

  // A main window whose version check asks a fake site that publishes 1.2.3.5.
  struct TSetUp {
    // The window is declared last and so destroyed first, while the home folder, the transport and
    // the key it was set up with still exist.
    TTestHome home;
    TFakeEnv fake;
    std::shared_ptr<TFakeHttp> http = std::make_shared<TFakeHttp>();
    TSigningKey key;
    std::unique_ptr<TfSVMainWin2> window;

    TSetUp() {
      WriteFixtureSoundFont(home.DataFolder() / "Velorin2.sf2");
      http->Set(std::string(kSite) + "Sonavell/Sonavell64V.txt", {200, "1.2.3.5\n"});
    }
    // The pair isn't checked here, so a test can publish a record that doesn't fit its package.
    void Publish(const std::string& package, const std::string& record) {
      http->Set(kPackageUrl, {200, package});
      http->Set(kPackageUrl + ".sig", {200, record});
    }
    // The popup callbacks look up window only when called, which is why they can be set before the
    // window is made.
    void Start() {
      TVersionCheckConfig c;
      c.Site = kSite;
      c.RunningVersion = "1.2.3.4";
      c.PublicKeyHex = key.PublicHex();
      c.Http = http;
      c.Popup.Show = [this](int mode) { window->ShowAniWaitForm(mode); };
      c.Popup.Hide = [this] { window->HideAniWaitForm(); };
      TMainWindowEnv env = fake.Make();
      env.Version = std::make_shared<TVersionCheck>(std::move(c));
      window = std::make_unique<TfSVMainWin2>(std::move(env));
      window->FormCreate();
      window->show();
    }
    // Reads the file itself, not the window's memory. A file that can't be loaded and a missing
    // entry both give false.
    bool StoredShowVersionInfo() const {
      TIniFile ini;
      return ini.LoadFromFile(home.ConfigFile()) && ini.ReadBool("Options", "showVersionInfo", false);
    }
  };

 private slots:
  // Both flags are globals, so a value left by one test would reach the next.
  void init() {
    Offline = false;
    NewVersionAvailable = false;
  }

  void aVerifiedUpdateIsUnpackedAndItsScriptStarted() {
    TSetUp s;
    const std::string package = MakeZip({{"UpdateSonavell64.sh", "echo installing\n"}, {"Velorin2.sf2", "new"}});
    s.Publish(package, VerificationRecord(s.key, "1.2.3.5", package.size(), Sha256Hex(package)));
    WriteWholeFile(s.home.DataFolder() / "sonavell64.bak", "old program");
    // The blocking call holds the transfer until the GUI thread has looked at the popup. It works
    // only because the request runs on another thread; from the GUI thread it would deadlock.
    s.http->OnGet = [&s](const std::string& url) {
      if (url != kPackageUrl) return;
      // While the package comes, the popup shows over the window.
      QMetaObject::invokeMethod(qApp, [&s] {
        // A failing QVERIFY leaves just this lambda; the test is marked failed but the update goes
        // on.
        QVERIFY(Child<TWaitPopup>(*s.window, "WaitPopup")->isVisible());
        SaveScreen(s.window.get(), "update_wait");
      }, Qt::BlockingQueuedConnection);
    };
    s.Start();
    QString question, downloaded;
    // The order counts: the first box is the question, the second reports the download.
    AnswerNextBox("btnYes", &question);
    AnswerNextBox("btnOK", &downloaded);
    s.window->close();
    QVERIFY(question.startsWith("A new version (1.2.3.5) of the software is available"));
    const std::string data = s.home.DataFolder().string() + "/";
    QCOMPARE(downloaded, QString::fromStdString("Downloaded " + data + "Sonavell641.2.3.5.zip"));
    QVERIFY(!Child<TWaitPopup>(*s.window, "WaitPopup")->isVisible());
    // TSetUp had written a fixture under this name, so "new" proves that unpacking overwrites
    // existing files.
    QCOMPARE(ReadWholeFile(s.home.DataFolder() / "Velorin2.sf2"), std::string("new"));
    QVERIFY(!fs::exists(s.home.DataFolder() / "sonavell64.bak"));
    QVERIFY(s.StoredShowVersionInfo());
    QCOMPARE(s.fake.Started.size(), size_t(1));
    QCOMPARE(s.fake.Started[0].Program, QString("/bin/sh"));
    QCOMPARE(s.fake.Started[0].Arguments, QStringList{QString::fromStdString(data + "UpdateSonavell64.sh")});
    QCOMPARE(s.fake.Started[0].Folder, QString::fromStdString(data));
  }

  // Size and digest fit the package and only the signing key differs, so the signature alone must
  // stop the update.
  void aPlantedScriptNeverRuns() {
    TSetUp s;
    const std::string package = MakeZip({{"UpdateSonavell64.sh", "echo installing\n"}});
    TSigningKey other;
    s.Publish(package, VerificationRecord(other, "1.2.3.5", package.size(), Sha256Hex(package)));
    // Same name as the script in the package: a start decided by the file's mere existence would
    // run it.
    WriteWholeFile(s.home.DataFolder() / "UpdateSonavell64.sh", "echo planted\n");
    WriteWholeFile(s.home.DataFolder() / "sonavell64.bak", "old program");
    s.Start();
    QString error;
    AnswerNextBox("btnYes");
    AnswerNextBox("btnOK", &error);
    s.window->close();
    QCOMPARE(error, QString("The update package could not be verified and was deleted."));
    QVERIFY(s.fake.Started.empty());
    QVERIFY(!s.StoredShowVersionInfo());
    QVERIFY(fs::exists(s.home.DataFolder() / "sonavell64.bak"));
    QCOMPARE(ReadWholeFile(s.home.DataFolder() / "UpdateSonavell64.sh"), std::string("echo planted\n"));
    QVERIFY(!fs::exists(s.home.DataFolder() / "Sonavell641.2.3.5.zip"));
  }
};

SV_WIDGET_TEST_MAIN(UpdateTest)
#include "update_widgettest.moc"
