/*
 * Picks each site's address from the test override or the build settings, blanks it unless it is
 * https, and opens pages through a replaceable opener.
 */
#include "program/web_links.h"

#include <QDesktopServices>

#include "common/app_state.h"

namespace sv {

std::string HttpsOrEmpty(const std::string& address) {
  // StrictMode makes a malformed address invalid instead of correcting it.
  const QUrl url(QString::fromStdString(address), QUrl::StrictMode);
  return url.isValid() && url.scheme() == "https" && !url.host().isEmpty() ? address : std::string();
}

namespace {
std::optional<TWebSites> gTestSites;
}  // namespace

void SetWebSitesForTesting(std::optional<TWebSites> sites) { gTestSites = std::move(sites); }

std::string MakerSite() { return HttpsOrEmpty(gTestSites ? gTestSites->Maker : SONAVELL_MAKER_SITE); }
std::string PartnerSite() { return HttpsOrEmpty(gTestSites ? gTestSites->Partner : SONAVELL_PARTNER_SITE); }

TUrlOpener DefaultUrlOpener() {
  return [](const QUrl& url) {
    if (!(url.isLocalFile() || url.scheme() == "https")) return false;
    return QDesktopServices::openUrl(url);
  };
}

bool OpenWebSite(const TUrlOpener& opener, const std::string& site) {
  // The opener is tested before the call because calling an empty std::function throws.
  return !Offline && !site.empty() && opener && opener(QUrl(QString::fromStdString(site)));
}

}  // namespace sv
