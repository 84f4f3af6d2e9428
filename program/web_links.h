#pragma once
// Web addresses of the program (build settings, https only) and the way documents and pages are
// opened: through an opener that tests replace.
#include <QUrl>
#include <functional>
#include <optional>
#include <string>

namespace sv {

// The maker's and the SoundFont partner's web sites; empty when the build names none or names an
// address that is not https.
std::string MakerSite();
std::string PartnerSite();
// The address itself when it is an absolute https URL, else empty.
std::string HttpsOrEmpty(const std::string& address);

// Sites that tests name in place of the build's (nullopt: the build's again).
struct TWebSites {
  std::string Maker, Partner;
};
void SetWebSitesForTesting(std::optional<TWebSites> sites);

// Opens a local document or an https page; false when nothing could be opened.
using TUrlOpener = std::function<bool(const QUrl& url)>;
TUrlOpener DefaultUrlOpener();
// Opens a web site unless the program is offline or the build names no site; false when nothing
// was opened.
bool OpenWebSite(const TUrlOpener& opener, const std::string& site);

}  // namespace sv
