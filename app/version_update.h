#pragma once
// TVersionCheck: the version check and the update over the maker's site. The version text
// "Sonavell/Sonavell64V.txt" is taken only as four numbers; the package "Sonavell/Sonavell64<version>.zip"
// is downloaded only after its verification record ("<package>.sig", signed with the key the
// program carries) names that version, and it is unpacked only when its size and SHA-256 match.
// Requests run on a worker thread while the GUI thread pumps its events; one at a time.
#include <functional>
#include <memory>
#include <string>

#include "program/http_transport.h"
#include "program/version_check.h"

namespace sv {

// The main window's wait popup during the download (mode 3, "A new version is available").
struct TWaitPopupCalls {
  std::function<void(int mode)> Show;
  std::function<void()> Hide;
};

struct TVersionCheckConfig {
  std::string Site;          // the maker's https address; empty: no site (every fetch fails at once)
  std::string PublicKeyHex;  // the Ed25519 key of the update packages, 64 hex digits; empty: no update
  std::string RunningVersion;
  std::shared_ptr<IHttpTransport> Http;
  TWaitPopupCalls Popup;
};

// The program's own: the maker's site and the update key of the build, libcurl, ProgVersion, and
// the main window's wait popup.
TVersionCheckConfig DefaultVersionCheckConfig(TWaitPopupCalls popup);

class TVersionCheck : public IVersionCheck {
 public:
  static constexpr const char* kVersionTextPath = "Sonavell/Sonavell64V.txt";
  static constexpr const char* kScriptName = "UpdateSonavell64.sh";

  explicit TVersionCheck(TVersionCheckConfig config);

  void FetchLatestVersionInfo() override;
  bool IsNewerVersionAvailable() override;
  bool DownloadUpdatePackage() override;
  std::string LatestVersion() const override { return latestVersion_; }
  std::string UpdateScript() const override { return updateScript_; }

  // The package's name, then (once downloaded) its full path in the data folder.
  const std::string& UpdateZipFile() const { return updateZipFile_; }

 private:
  enum class TFetch { Text, TimedOut, Failed, Busy };  // Busy: another request runs
  // GET of a path of the site into text (at most maxBytes); 200 and 302 give their body.
  TFetch FetchText(const std::string& path, size_t maxBytes, std::string& text);
  // The version text of the site when it is one; empty otherwise. Sets Offline when asked to
  // and the request failed otherwise than by a time-out.
  std::string FetchVersion(bool setOffline);
  bool DownloadAndExtractPackage();
  enum class TDownload { Done, Empty, Failed };
  // Streams the package into a temporary file of the data folder, renamed to it when complete.
  TDownload DownloadPackage(uint64_t signedSize);
  bool Rejected();  // deletes the package, tells the user; false

  TVersionCheckConfig config_;
  std::string latestVersion_;
  std::string updateZipFile_;
  std::string updateScript_;
  bool busy_ = false;
};

}  // namespace sv
