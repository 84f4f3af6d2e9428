/*
 * Asks the site for its latest version, then downloads, verifies and unpacks the matching update
 * package. A version check comes first: it fills latestVersion_ and NewVersionAvailable, without
 * which no download starts. The signed record is fetched before the package and supplies the size
 * and digest that the file on disk must match before it is unpacked. Requests run while events are
 * served, so busy_ keeps a second one from starting meanwhile.
 */
#include "app/version_update.h"

#include <QCoreApplication>
#include <cctype>
#include <filesystem>

#include "app/zip_archive.h"
#include "common/app_state.h"
#include "common/atomic_file.h"
#include "common/debug_out.h"
#include "common/number_text.h"
#include "common/user_dialogs.h"
#include "program/program_state.h"
#include "program/pumped_call.h"
#include "program/update_package.h"
#include "program/web_links.h"

namespace sv {
namespace {

constexpr size_t kMaxVersionTextBytes = 1024;
constexpr long kTextTimeoutSec = 15;
// The package request sets this rather than a total time, since a download's duration depends on
// its size and the line.
constexpr long kPackageLowSpeedSec = 30;

// The cast matters because std::isspace is undefined for negative char values. "1.2\n" becomes
// "1.2".
std::string TrimmedRight(std::string text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.pop_back();
  return text;
}

// Hides the wait popup however the download ends.
struct THidePopup {
  const TWaitPopupCalls& popup;
  ~THidePopup() {
    if (popup.Hide) popup.Hide();
  }
};

}  // namespace

TVersionCheckConfig DefaultVersionCheckConfig(TWaitPopupCalls popup) {
  TVersionCheckConfig c;
  c.Site = MakerSite();
  c.PublicKeyHex = SONAVELL_UPDATE_KEY;
  c.RunningVersion = ProgVersion;
  c.Http = CreateHttpsTransport();
  c.Popup = std::move(popup);
  return c;
}

TVersionCheck::TVersionCheck(TVersionCheckConfig config) : config_(std::move(config)) {
  // Paths are appended directly to the site, so it must end in a slash. An empty site stays empty,
  // which FetchText takes as having none.
  if (!config_.Site.empty() && config_.Site.back() != '/') config_.Site += '/';
}

// The text is emptied first and filled only when the result is Text.
TVersionCheck::TFetch TVersionCheck::FetchText(const std::string& path, size_t maxBytes, std::string& text) {
  text.clear();
  if (config_.Site.empty() || !config_.Http) return TFetch::Failed;
  if (busy_) return TFetch::Busy;
  busy_ = true;
  THttpRequest request;
  request.Url = config_.Site + path;
  request.MaxBytes = maxBytes;
  request.TotalTimeoutSec = kTextTimeoutSec;
  std::string body;
  const THttpReply reply = RunWhilePumping([&] {
    return config_.Http->Get(request, [&body](const char* data, size_t n) {
      body.append(data, n);
      return true;
    });
  });
  busy_ = false;
  // Kept apart from Failed because FetchVersion marks the program offline only for Failed.
  if (reply.TimedOut) return TFetch::TimedOut;
  // A redirection is not followed: its body stands for the text.
  if (!reply.Replied || (reply.Status != 200 && reply.Status != 302)) return TFetch::Failed;
  text = std::move(body);
  return TFetch::Text;
}

std::string TVersionCheck::FetchVersion(bool setOffline) {
  std::string text;
  switch (FetchText(kVersionTextPath, kMaxVersionTextBytes, text)) {
    case TFetch::Failed:
      if (setOffline) Offline = true;
      return {};
    case TFetch::TimedOut:
    case TFetch::Busy:
      return {};
    case TFetch::Text:
      break;
  }
  text = TrimmedRight(std::move(text));
  // Checked before use because the version later becomes part of a file name and a URL.
  if (!IsVersionText(text)) {
    DebugOut("The site's version text is no version");
    return {};
  }
  return text;
}

void TVersionCheck::FetchLatestVersionInfo() {
  // Cleared first, so that an earlier failure does not outlast a check that now succeeds.
  Offline = false;
  const std::string version = FetchVersion(true);
  if (version.empty()) return;
  if (IsNewerVersion(config_.RunningVersion, version)) NewVersionAvailable = true;
  latestVersion_ = version;
}

// A known newer version or the offline state answers without a request. Otherwise the site is
// asked, and neither flag changes whatever the outcome.
bool TVersionCheck::IsNewerVersionAvailable() {
  if (NewVersionAvailable || Offline) return NewVersionAvailable;
  const std::string version = FetchVersion(false);
  if (version.empty()) return false;
  latestVersion_ = version;
  return IsNewerVersion(config_.RunningVersion, version);
}

bool TVersionCheck::DownloadUpdatePackage() {
  if (Offline || !NewVersionAvailable || !IsVersionText(latestVersion_)) return false;
  // A bare name for now, used for the URL too; it becomes a full path only after the download.
  // Version 1.2 gives "Sonavell641.2.zip".
  updateZipFile_ = "Sonavell64" + latestVersion_ + ".zip";
  updateScript_.clear();
  return DownloadAndExtractPackage();
}

// Returns false so that callers can return its result directly. A name that is still bare means
// that no package was downloaded, so nothing is deleted.
bool TVersionCheck::Rejected() {
  std::error_code ec;
  if (std::filesystem::path(updateZipFile_).is_absolute()) std::filesystem::remove(updateZipFile_, ec);
  //% "The update package could not be verified and was deleted."
  ShowInfoBox(qtTrId("TVersionCheck.NotVerified").toStdString(), true);
  return false;
}

TVersionCheck::TDownload TVersionCheck::DownloadPackage(uint64_t signedSize) {
  if (busy_) return TDownload::Failed;
  AtomicFileWriter out(DataPath + updateZipFile_);
  if (!out.Open()) return TDownload::Failed;
  busy_ = true;
  THttpRequest request;
  request.Url = config_.Site + "Sonavell/" + updateZipFile_;
  request.MaxBytes = signedSize;
  request.LowSpeedSec = kPackageLowSpeedSec;
  uint64_t received = 0;
  const THttpReply reply = RunWhilePumping([&] {
    return config_.Http->Get(request, [&](const char* data, size_t n) {
      received += n;
      return out.Write(data, n);
    });
  });
  busy_ = false;
  if (!reply.Replied || (reply.Status != 200 && reply.Status != 302)) return TDownload::Failed;
  // Told apart from Failed because the caller shows a message for it. Commit is reached only with
  // an accepted status and at least one byte.
  if (received == 0) return TDownload::Empty;
  return out.Commit() ? TDownload::Done : TDownload::Failed;
}

bool TVersionCheck::DownloadAndExtractPackage() {
  // The verification record first, then the package it signs, both under the wait popup.
  std::optional<TUpdateManifest> manifest;
  TDownload download = TDownload::Failed;
  {
    if (config_.Popup.Show) config_.Popup.Show(3);
    // The enclosing block ends before any message box opens, so the popup is gone by then.
    THidePopup hide{config_.Popup};
    std::string record;
    if (FetchText("Sonavell/" + updateZipFile_ + ".sig", kMaxVerificationRecordBytes, record) != TFetch::Text) return false;
    manifest = VerifiedManifest(record, config_.PublicKeyHex);
    // A valid signature is not enough: with 2.1 running and 2.2 announced, a correctly signed
    // record for 2.0 is dropped here and the package is never requested.
    if (manifest && (manifest->Version != latestVersion_ || !IsNewerVersion(config_.RunningVersion, manifest->Version))) {
      DebugOutFmt("The signed package is version %s, not %s", manifest->Version.c_str(), latestVersion_.c_str());
      manifest.reset();
    }
    if (manifest) download = DownloadPackage(manifest->Size);
  }
  if (!manifest) return Rejected();
  if (download == TDownload::Empty) {
    //% "Update file was not downloaded!"
    ShowInfoBox(qtTrId("TVersionCheck.NotDownloaded").toStdString(), true);
    return false;
  }
  if (download != TDownload::Done) return false;
  updateZipFile_ = DataPath + updateZipFile_;
  //% "Downloaded "
  ShowInfoBox(qtTrId("TVersionCheck.Downloaded").toStdString() + updateZipFile_, false);

  std::error_code ec;
  const auto size = std::filesystem::file_size(updateZipFile_, ec);
  const auto digest = FileSha256Hex(updateZipFile_);
  // The error code is tested before the size, which means nothing after a failure, and the digest
  // is dereferenced only once it is known to exist.
  if (ec || size != manifest->Size || !digest || *digest != manifest->Sha256Hex) {
    DebugOut("The update package does not match its signed size and digest");
    return Rejected();
  }
  // Looked for before unpacking, so that a package without the script changes no files in the data
  // folder.
  if (!ZipHoldsFile(updateZipFile_, kScriptName)) {
    DebugOutFmt("The update package holds no %s", kScriptName);
    return Rejected();
  }
  // Unlike a rejection, a failure here leaves the downloaded package on disk.
  if (!UnpackZipChecked(updateZipFile_, DataPath)) {
    DebugOut("Could not extract file");
    return false;
  }
  // Set last, so after a download call it is non-empty only if the whole package was unpacked.
  updateScript_ = DataPath + kScriptName;
  return true;
}

}  // namespace sv
