/*
 * Initialises libcurl on first use and gives out easy handles that share the same basic options.
 */
#include "program/curl_transfer.h"

#include <mutex>

#include "common/debug_out.h"

namespace sv {

TCurlHandle NewCurlHandle(const std::string& caFile, long connectTimeoutSec) {
  static std::once_flag once;
  static CURLcode initialised = CURLE_FAILED_INIT;
  // Runs once even when several threads ask together. Its result is kept, so after a failure every
  // later call returns nullptr without trying again.
  std::call_once(once, [] { initialised = curl_global_init(CURL_GLOBAL_DEFAULT); });
  if (initialised != CURLE_OK) {
    DebugOut("libcurl could not be initialised");
    return nullptr;
  }
  TCurlHandle h(curl_easy_init());
  if (!h) return nullptr;
  CURL* c = h.get();
  // Keeps libcurl's time-outs from using signals, which are unsafe with several threads.
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(c, CURLOPT_VERBOSE, 0L);
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, connectTimeoutSec);
  if (!caFile.empty()) curl_easy_setopt(c, CURLOPT_CAINFO, caFile.c_str());
  return h;
}

}  // namespace sv
