// The version check and the update over a fake transport.
#include "app/version_update.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <atomic>
#include <filesystem>
#include <thread>

#include "common/app_state.h"
#include "common/debug_out.h"
#include "common/testsupport/test_support.h"
#include "program/program_state.h"
#include "program/tests/net_fixtures.h"

namespace sv {
namespace {

namespace fs = std::filesystem;
constexpr const char* kSite = "https://site.test/";
// Serves both as the address the fake answers and as the expected entry in the request lists.
const std::string kTextUrl = std::string(kSite) + "Sonavell/Sonavell64V.txt";

// The check reports partly through the globals Offline and NewVersionAvailable and partly through
// its own LatestVersion(), so the fixture resets the globals around each test. Make() builds a
// check on the current http; a test that replaces http must do so before calling it.
struct VersionCheck : ::testing::Test {
  void SetUp() override {
    test::UseEnglishTexts();
    Offline = false;
    NewVersionAvailable = false;
    fs::create_directories(dir / "data");
    // The trailing slash is part of the value: expected paths are formed as DataPath plus a file
    // name.
    DataPath = (dir / "data").string() + "/";
  }
  void TearDown() override {
    Offline = false;
    NewVersionAvailable = false;
  }
  // Without a key argument the check has no public key, which is enough for tests that never
  // verify a package.
  TVersionCheck Make(const std::string& running = "1.2.3.4", std::string key = {}) {
    TVersionCheckConfig c;
    c.Site = kSite;
    c.RunningVersion = running;
    c.PublicKeyHex = std::move(key);
    c.Http = http;
    return TVersionCheck(std::move(c));
  }
  test::TempDir dir;
  // Shared with the check, so the test can still read Requests() after handing it over.
  std::shared_ptr<test::TFakeHttp> http = std::make_shared<test::TFakeHttp>();
};

// Every reply is put to two checks: one fetches as at the start and sets Offline, the other is
// asked later and must leave Offline alone.
TEST_F(VersionCheck, TheVersionText) {
  struct Case {
    const char* name;
    std::string running;
    test::TFakeReply reply;  // Status 0: no reply is set, the connection is refused
    bool newer, offline;
    std::string latest;  // LatestVersion afterwards; empty: none taken
  };
  const std::vector<Case> cases = {
      {"line feed", "1.2.3.4", {200, "1.2.3.5\n"}, true, false, "1.2.3.5"},
      {"CR LF and blanks", "1.2.3.4", {200, "1.2.3.5 \r\n\r\n"}, true, false, "1.2.3.5"},
      {"same", "1.2.3.5", {200, "1.2.3.5"}, false, false, "1.2.3.5"},
      {"two parts", "1.2.3.4", {200, "2.1\n"}, false, false, ""},
      {"10 after 9, not after 1.3", "1.3.0.0", {200, "1.2.10.0"}, false, false, "1.2.10.0"},
      {"1.3 after 1.2.10", "1.2.10.0", {200, "1.3.0.0"}, true, false, "1.3.0.0"},
      {"a path", "1.2.3.4", {200, "../../x"}, false, false, ""},
      {"302 with a page", "1.2.3.4", {302, "<html><body>Moved</body></html>"}, false, false, ""},
      {"302 with a version", "1.2.3.4", {302, "1.2.3.5"}, true, false, "1.2.3.5"},
      {"time-out", "1.2.3.4", {200, "", true}, false, false, ""},
      {"refused", "1.2.3.4", {0, ""}, false, true, ""},
      {"404", "1.2.3.4", {404, "1.2.3.5"}, false, true, ""},
      {"too long", "1.2.3.4", {200, "1.2.3.5" + std::string(2000, ' ')}, false, true, ""},
  };
  for (const Case& c : cases) {
    http = std::make_shared<test::TFakeHttp>();
    // The "refused" case has status 0 and no time-out, so its address stays unknown to the fake.
    if (c.reply.Status != 0 || c.reply.TimedOut) http->Set(kTextUrl, c.reply);
    // At the deferred start.
    NewVersionAvailable = false;
    TVersionCheck start = Make(c.running);
    // Starts from the opposite of the expected value: for "time-out" it is true and must become
    // false, so a fetch that left the flag untouched would fail.
    Offline = !c.offline;  // the fetch decides it anew
    start.FetchLatestVersionInfo();
    EXPECT_EQ(NewVersionAvailable, c.newer) << c.name;
    EXPECT_EQ(Offline.load(), c.offline) << c.name;
    EXPECT_EQ(start.LatestVersion(), c.latest) << c.name;
    // Asked later (about box, closing): the same answer; Offline stays as it is.
    NewVersionAvailable = false;
    Offline = false;
    // A new object, so LatestVersion() must come from its own request and not from the first
    // check.
    TVersionCheck later = Make(c.running);
    EXPECT_EQ(later.IsNewerVersionAvailable(), c.newer) << c.name;
    EXPECT_FALSE(Offline) << c.name;
    EXPECT_EQ(later.LatestVersion(), c.latest) << c.name;
  }
}

// With the flag forced to true, only the lack of an accepted version can hold back the package
// request.
TEST_F(VersionCheck, NoVersionNoPackageRequest) {
  http->Set(kTextUrl, {200, "../../x"});
  TVersionCheck v = Make();
  v.FetchLatestVersionInfo();
  NewVersionAvailable = true;  // even when something else said so
  EXPECT_FALSE(v.DownloadUpdatePackage());
  EXPECT_EQ(http->Requests(), std::vector<std::string>{kTextUrl});
}

// Each call gets the flag value that would otherwise let it go on: true for the download, false
// for the question, so Offline alone has to stop both.
TEST_F(VersionCheck, OfflineAsksNothing) {
  TVersionCheck v = Make();
  Offline = true;
  NewVersionAvailable = true;
  EXPECT_FALSE(v.DownloadUpdatePackage());
  NewVersionAvailable = false;
  EXPECT_FALSE(v.IsNewerVersionAvailable());
  EXPECT_TRUE(http->Requests().empty());
}

TEST_F(VersionCheck, OneRequestAtATime) {
  http->Set(kTextUrl, {200, "1.2.3.5"});
  TVersionCheck v = Make();
  std::atomic<bool> asked{false};
  // Starts as true so that the false expected below must come from the nested call.
  bool second = true;
  // While the first request runs, the GUI thread's events ask again.
  http->OnGet = [&](const std::string&) {
    // The call is queued to the GUI thread while the request waits in the loop below.
    // FetchLatestVersionInfo() therefore has to process events while it waits; otherwise asked
    // would never be set and the test would hang.
    QMetaObject::invokeMethod(QCoreApplication::instance(), [&] {
      second = v.IsNewerVersionAvailable();
      asked = true;
    }, Qt::QueuedConnection);
    while (!asked) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  };
  v.FetchLatestVersionInfo();
  EXPECT_TRUE(NewVersionAvailable);
  EXPECT_FALSE(second);
  EXPECT_FALSE(Offline);
  EXPECT_EQ(http->Requests().size(), 1u);
}

// Site is left unset. SetUp() made Offline false, so the true seen here comes from the fetch,
// which gets there without a request.
TEST_F(VersionCheck, NoSiteIsNoConnection) {
  TVersionCheckConfig c;
  c.Http = http;
  c.RunningVersion = "1.2.3.4";
  TVersionCheck v(std::move(c));
  v.FetchLatestVersionInfo();
  EXPECT_TRUE(Offline);
  EXPECT_TRUE(http->Requests().empty());
}

// A site that publishes 1.2.3.5 with a signed package.
struct Update : VersionCheck {
  // The default package has a file in a subfolder, so unpacking must also create folders.
  void SetUp() override {
    VersionCheck::SetUp();
    http->Set(kTextUrl, {200, "1.2.3.5\n"});
    Publish(test::MakeZip({{"UpdateSonavell64.sh", "echo installing"}, {"notes/new.txt", "new"}}));
  }
  // An empty record stands for a correct one, signed with key over this package's version, size
  // and digest. Tests of a mismatch pass their own.
  void Publish(const std::string& package, std::string record = {}) {
    http->Set(packageUrl, {200, package});
    if (record.empty()) record = test::VerificationRecord(key, "1.2.3.5", package.size(), test::Sha256Hex(package));
    http->Set(packageUrl + ".sig", {200, record});
  }
  // The expectation in the middle makes sure that a false result comes from the package step and
  // not from a version that was never found. The script path is copied out because the check ends
  // with this call.
  bool Download(std::string publicKey) {
    TVersionCheck v = Make("1.2.3.4", std::move(publicKey));
    v.FetchLatestVersionInfo();
    EXPECT_TRUE(NewVersionAvailable);
    const bool ok = v.DownloadUpdatePackage();
    script = v.UpdateScript();
    return ok;
  }
  std::vector<std::string> DataFiles() const {
    std::vector<std::string> names;
    // Folders are listed as entries of their own, so "notes" appears beside "notes/new.txt".
    for (const auto& e : fs::recursive_directory_iterator(dir / "data")) names.push_back(fs::relative(e.path(), dir / "data"));
    // Directory iteration has no fixed order; sorting makes the list comparable.
    std::sort(names.begin(), names.end());
    return names;
  }
  test::TSigningKey key;
  const std::string packageUrl = std::string(kSite) + "Sonavell/Sonavell641.2.3.5.zip";
  std::string script;
};

TEST_F(Update, AVerifiedPackageIsUnpacked) {
  test::TRecordedBoxes boxes;
  ASSERT_TRUE(Download(key.PublicHex()));
  EXPECT_EQ(script, DataPath + "UpdateSonavell64.sh");
  EXPECT_EQ(test::ReadWholeFile(script), "echo installing");
  EXPECT_EQ(DataFiles(), (std::vector<std::string>{"Sonavell641.2.3.5.zip", "UpdateSonavell64.sh", "notes", "notes/new.txt"}));
  ASSERT_EQ(boxes.Shown.size(), 1u);
  EXPECT_EQ(boxes.Shown[0].Text, "Downloaded " + DataPath + "Sonavell641.2.3.5.zip");
  // The record is requested before the package, so the signed size is known before the transfer
  // begins.
  EXPECT_EQ(http->Requests(), (std::vector<std::string>{kTextUrl, packageUrl + ".sig", packageUrl}));
}

TEST_F(Update, TheWaitPopupShowsDuringTheDownload) {
  std::vector<std::string> calls;
  TVersionCheckConfig c;
  c.Site = kSite;
  c.RunningVersion = "1.2.3.4";
  c.PublicKeyHex = key.PublicHex();
  c.Http = http;
  c.Popup.Show = [&](int mode) { calls.push_back("show " + std::to_string(mode)); };
  c.Popup.Hide = [&] { calls.push_back("hide"); };
  // Logs the package request into the same list as the popup calls, which proves that it falls
  // between show and hide.
  http->OnGet = [&](const std::string& url) {
    if (url == packageUrl) calls.push_back("package");
  };
  test::TRecordedBoxes boxes;
  TVersionCheck v(std::move(c));
  v.FetchLatestVersionInfo();
  EXPECT_TRUE(v.DownloadUpdatePackage());
  EXPECT_EQ(calls, (std::vector<std::string>{"show 3", "package", "hide"}));
}

// Each case departs from a good update in one point. "No script" is correctly signed and still
// refused, because the package lacks the update script. An older signed version is refused like a
// newer one: the record must name exactly the version the site announced.
TEST_F(Update, AnUnverifiedPackageIsDeletedAndNothingUnpacked) {
  struct Case {
    const char* name;
    std::function<void(Update&)> publish;
    bool withKey = true;
  };
  const std::string good = test::MakeZip({{"UpdateSonavell64.sh", "echo installing"}});
  const std::vector<Case> cases = {
      {"signed by another key",
       [&](Update& u) {
         test::TSigningKey other;
         u.Publish(good, test::VerificationRecord(other, "1.2.3.5", good.size(), test::Sha256Hex(good)));
       }},
      {"another version", [&](Update& u) { u.Publish(good, test::VerificationRecord(u.key, "1.2.3.6", good.size(), test::Sha256Hex(good))); }},
      {"an older version", [&](Update& u) { u.Publish(good, test::VerificationRecord(u.key, "1.2.3.3", good.size(), test::Sha256Hex(good))); }},
      {"another size", [&](Update& u) { u.Publish(good, test::VerificationRecord(u.key, "1.2.3.5", good.size() + 1, test::Sha256Hex(good))); }},
      {"another digest", [&](Update& u) { u.Publish(good, test::VerificationRecord(u.key, "1.2.3.5", good.size(), test::Sha256Hex(good + "x"))); }},
      {"a changed manifest",
       [&](Update& u) {
         std::string record = test::VerificationRecord(u.key, "1.2.3.5", good.size(), test::Sha256Hex(good));
         // Ten characters replace ten, after signing: the length stays the same but the signature
         // no longer fits the text.
         record.replace(0, 10, "Sonavell65");
         u.Publish(good, record);
       }},
      {"no script", [&](Update& u) { u.Publish(test::MakeZip({{"notes.txt", "n"}})); }},
      {"no key in the program", [&](Update& u) { u.Publish(good); }, false},
  };
  for (const Case& c : cases) {
    // A new transport per case, set before publish() writes to it, so no reply of the previous
    // case remains.
    http = std::make_shared<test::TFakeHttp>();
    http->Set(kTextUrl, {200, "1.2.3.5\n"});
    c.publish(*this);
    // Download() expects its own fetch to set this flag; a true left from the previous case would
    // hide a failure.
    NewVersionAvailable = false;
    test::TRecordedBoxes boxes;
    EXPECT_FALSE(Download(c.withKey ? key.PublicHex() : std::string())) << c.name;
    EXPECT_TRUE(script.empty()) << c.name;
    EXPECT_TRUE(DataFiles().empty()) << c.name;
    // Stops here when no box was shown, since back() on an empty vector is undefined.
    ASSERT_FALSE(boxes.Shown.empty()) << c.name;
    EXPECT_EQ(boxes.Shown.back().Text, "The update package could not be verified and was deleted.") << c.name;
    EXPECT_TRUE(boxes.Shown.back().IsError) << c.name;
  }
}

// The record covers the package without the 100 added bytes. The transfer itself fails, so unlike
// a failed verification it shows no box.
TEST_F(Update, ALargerPackageThanSignedIsNotKept) {
  const std::string package = test::MakeZip({{"UpdateSonavell64.sh", "echo installing"}});
  Publish(package + std::string(100, 'x'), test::VerificationRecord(key, "1.2.3.5", package.size(), test::Sha256Hex(package)));
  test::TRecordedBoxes boxes;
  EXPECT_FALSE(Download(key.PublicHex()));
  EXPECT_TRUE(DataFiles().empty());
  EXPECT_TRUE(boxes.Shown.empty());  // a failed transfer is not told
}

// The record promises 10 bytes and the site sends none. This ends with its own message and not
// with the one about verification.
TEST_F(Update, AnEmptyPackageIsNotDownloaded) {
  Publish("", test::VerificationRecord(key, "1.2.3.5", 10, test::Sha256Hex("0123456789")));
  test::TRecordedBoxes boxes;
  EXPECT_FALSE(Download(key.PublicHex()));
  EXPECT_TRUE(DataFiles().empty());
  ASSERT_EQ(boxes.Shown.size(), 1u);
  EXPECT_EQ(boxes.Shown[0].Text, "Update file was not downloaded!");
}

// The package is correctly signed, so the failure comes from unpacking: "../outside" leads out of
// the data folder. The script entry stands before it in the archive, yet the file already there
// keeps its content, and the empty script path leaves nothing to start.
TEST_F(Update, AnUnpackingFailureLeavesNoScript) {
  test::WriteWholeFile(dir / "data" / "UpdateSonavell64.sh", "planted");
  Publish(test::MakeZip({{"UpdateSonavell64.sh", "echo installing"}, {"../outside", "x"}}));
  test::TRecordedBoxes boxes;
  DebugCapture debug;
  EXPECT_FALSE(Download(key.PublicHex()));
  EXPECT_TRUE(script.empty());
  EXPECT_TRUE(debug.Contains("Could not extract file"));
  EXPECT_EQ(test::ReadWholeFile(dir / "data" / "UpdateSonavell64.sh"), "planted");
  // This is where "../outside" would land when resolved from the data folder.
  EXPECT_FALSE(fs::exists(dir / "outside"));
}

}  // namespace
}  // namespace sv
