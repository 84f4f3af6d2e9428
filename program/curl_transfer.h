#pragma once
// What every network transfer of the program shares: libcurl initialised once for the process,
// and an easy handle set up with the program's rules (certificate and host name checked against
// the system's or a given CA file, no signals, no verbose output, a connect time-out).
#include <curl/curl.h>

#include <memory>
#include <string>

namespace sv {

struct TCurlHandleDeleter {
  void operator()(CURL* h) const { curl_easy_cleanup(h); }
};
using TCurlHandle = std::unique_ptr<CURL, TCurlHandleDeleter>;

struct TCurlListDeleter {
  void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};
using TCurlList = std::unique_ptr<curl_slist, TCurlListDeleter>;

// A new handle with the rules above; nullptr when libcurl cannot make one. caFile empty: the
// system's certificate store.
TCurlHandle NewCurlHandle(const std::string& caFile, long connectTimeoutSec);

}  // namespace sv
