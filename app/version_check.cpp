/*
 * Marks the program offline instead of asking a site for versions.
 */
#include "app/version_check.h"

#include "common/app_state.h"

namespace sv {

void TNoVersionSite::FetchLatestVersionInfo() { Offline = true; }

}  // namespace sv
