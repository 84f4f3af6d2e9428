#pragma once
// The version check of start-up, the about box and closing, and the update it may lead to. The
// program asks through this interface; without a maker's site there is nothing to ask, which
// counts as having no connection.
#include <string>

namespace sv {

class IVersionCheck {
 public:
  virtual ~IVersionCheck() = default;
  // Reads the latest version from the maker's site; sets Offline when there is no connection.
  virtual void FetchLatestVersionInfo() = 0;
  // Whether the site offers a version newer than ProgVersion (LatestVersion then names it).
  virtual bool IsNewerVersionAvailable() = 0;
  // Downloads, verifies and unpacks the update package; true when it is ready to install.
  virtual bool DownloadUpdatePackage() = 0;
  virtual std::string LatestVersion() const = 0;
  // The absolute path of the update script that this run unpacked from a verified package;
  // empty when there is none.
  virtual std::string UpdateScript() const = 0;
};

}  // namespace sv
