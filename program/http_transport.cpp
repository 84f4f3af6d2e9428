/*
 * Carries out GET and HEAD requests over https with libcurl, using a new handle for each request.
 * Perform sets the options and blocks until the transfer ends; meanwhile libcurl calls the static
 * functions, which pass the body to the sink, keep the status text and look at the cancel flag.
 * Failures come back as a reply whose Replied is not set.
 */
#include "program/http_transport.h"

#include "common/debug_out.h"
#include "program/curl_transfer.h"
#include "program/program_state.h"
#include "program/web_links.h"

namespace sv {
namespace {

constexpr long kConnectTimeoutSec = 5;
constexpr long kLowSpeedBytes = 1024;

// Lives on Perform's stack for one transfer; refused lets the log tell a body turned down here
// from a libcurl error.
struct TBodyState {
  const THttpBodySink* sink;
  uint64_t received = 0;
  uint64_t max = 0;
  bool refused = false;
};

size_t WriteBody(char* data, size_t size, size_t count, void* user) {
  auto& state = *static_cast<TBodyState*>(user);
  const size_t n = size * count;
  // Counted before the sink is called, so a block that crosses the limit is not passed on: with
  // max 1000 and 900 received, a block of 200 makes 1100 and ends the transfer.
  state.received += n;
  if (state.received > state.max || !(*state.sink)(data, n)) {
    state.refused = true;
    return 0;  // libcurl ends the transfer
  }
  return n;
}

// Ends the transfer once the request's cancel flag is set (called about once a second even
// while no data arrives).
int CheckCancel(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  const auto* cancel = static_cast<const std::atomic<bool>*>(user);
  // A result other than 0 makes libcurl abort the transfer.
  return cancel != nullptr && cancel->load() ? 1 : 0;
}

// Keeps the reason phrase of the status line ("HTTP/1.1 200 OK" gives "OK").
size_t ReadHeader(char* data, size_t size, size_t count, void* user) {
  const size_t n = size * count;
  std::string line(data, n);
  if (line.rfind("HTTP/", 0) == 0) {
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
    const size_t code = line.find(' ');
    // In "HTTP/1.1 200 OK" the spaces are at 8 and 12, so the text starts at 13. "HTTP/2 200" has
    // no second space and gives an empty text.
    const size_t reason = code == std::string::npos ? code : line.find(' ', code + 1);
    *static_cast<std::string*>(user) = reason == std::string::npos ? std::string() : line.substr(reason + 1);
  }
  return n;
}

class THttpsTransport : public IHttpTransport {
 public:
  explicit THttpsTransport(std::string caFile) : caFile_(std::move(caFile)) {}

  THttpReply Get(const THttpRequest& request, const THttpBodySink& body) override { return Perform(request, &body); }
  THttpReply Head(const THttpRequest& request) override { return Perform(request, nullptr); }

 private:
  // body null: a HEAD request.
  THttpReply Perform(const THttpRequest& request, const THttpBodySink* body) {
    THttpReply reply;
    const char* method = body ? "GET" : "HEAD";
    if (HttpsOrEmpty(request.Url).empty()) {
      DebugOutFmt("Not requested, no https address: %s", request.Url.c_str());
      return reply;
    }
    TCurlHandle h = NewCurlHandle(caFile_, kConnectTimeoutSec);
    if (!h) return reply;
    CURL* c = h.get();
    TBodyState state{body, 0, request.MaxBytes};
    const std::string agent = "Sonavell64/" + ProgVersion;
    curl_easy_setopt(c, CURLOPT_URL, request.Url.c_str());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "https");
    // A redirect is not followed; the caller gets its 3xx status as the reply.
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(c, CURLOPT_USERAGENT, agent.c_str());
    curl_easy_setopt(c, CURLOPT_TIMEOUT, request.TotalTimeoutSec);
    // Gives up when the transfer stays below kLowSpeedBytes per second for LowSpeedSec seconds,
    // which libcurl also reports as a time-out.
    if (request.LowSpeedSec > 0) {
      curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, kLowSpeedBytes);
      curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, request.LowSpeedSec);
    }
    if (request.Cancel != nullptr) {
      // libcurl calls the progress function only while NOPROGRESS is off.
      curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
      curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, &CheckCancel);
      curl_easy_setopt(c, CURLOPT_XFERINFODATA, request.Cancel);
    }
    curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, &ReadHeader);
    curl_easy_setopt(c, CURLOPT_HEADERDATA, &reply.StatusText);
    if (body) {
      // Stops a body whose announced length is too large before it is read; WriteBody counts the
      // bytes for replies that announce none.
      curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.MaxBytes));
      curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &WriteBody);
      curl_easy_setopt(c, CURLOPT_WRITEDATA, &state);
    } else {
      curl_easy_setopt(c, CURLOPT_NOBODY, 1L);
    }
    const CURLcode rc = curl_easy_perform(c);
    // An HTTP error status is not a failure here: a 404 gives CURLE_OK and is returned with
    // Replied set. After a real failure StatusText may already be filled, so Replied has to be
    // checked first.
    if (rc != CURLE_OK) {
      reply.TimedOut = rc == CURLE_OPERATION_TIMEDOUT;
      DebugOutFmt("%s %s failed: %s", method, request.Url.c_str(),
                  state.refused ? "reply too long or not kept" : curl_easy_strerror(rc));
      return reply;
    }
    reply.Replied = true;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &reply.Status);
    // libcurl gives -1 when the length is not known.
    curl_off_t length = -1;
    if (curl_easy_getinfo(c, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) == CURLE_OK) reply.ContentLength = length;
    return reply;
  }

  std::string caFile_;
};

}  // namespace

std::shared_ptr<IHttpTransport> CreateHttpsTransport(std::string caFile) {
  return std::make_shared<THttpsTransport>(std::move(caFile));
}

}  // namespace sv
