/*
 * Fetches an https address through libcurl, blocking the caller and passing the body to its sink
 * piece by piece as it arrives. Each Get makes its own handle and body state, so only the
 * certificate file's path is shared between calls. A reply keeps its initial values unless libcurl
 * reports success; the HTTP status is then handed over for the caller to judge.
 */
#include "app/http_transport.h"

#include "app/curl_transfer.h"
#include "app/program_state.h"
#include "app/web_links.h"
#include "common/debug_out.h"

namespace sv {
namespace {

constexpr long kConnectTimeoutSec = 5;
constexpr long kLowSpeedBytes = 1024;

// Lives on Get's stack for one transfer and borrows the caller's sink.
struct TBodyState {
  const THttpBodySink* sink;
  uint64_t received = 0;
  uint64_t max = 0;
  bool refused = false;
};

size_t WriteBody(char* data, size_t size, size_t count, void* user) {
  auto& state = *static_cast<TBodyState*>(user);
  const size_t n = size * count;
  state.received += n;
  // The limit is checked before the sink sees the piece. With max 1000 and two pieces of 600
  // bytes, the first is delivered and the second, which makes 1200, is not; a failed Get may thus
  // leave a partial body with the sink.
  if (state.received > state.max || !(*state.sink)(data, n)) {
    state.refused = true;
    return 0;  // libcurl ends the transfer
  }
  return n;
}

class THttpsTransport : public IHttpTransport {
 public:
  explicit THttpsTransport(std::string caFile) : caFile_(std::move(caFile)) {}

  THttpReply Get(const THttpRequest& request, const THttpBodySink& body) override {
    THttpReply reply;
    if (HttpsOrEmpty(request.Url).empty()) {
      DebugOutFmt("Not requested, no https address: %s", request.Url.c_str());
      return reply;
    }
    TCurlHandle h = NewCurlHandle(caFile_, kConnectTimeoutSec);
    if (!h) return reply;
    CURL* c = h.get();
    TBodyState state{&body, 0, request.MaxBytes};
    const std::string agent = "Sonavell64/" + ProgVersion;
    curl_easy_setopt(c, CURLOPT_URL, request.Url.c_str());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "https");
    // A redirect is not followed: its own 3xx status comes back as the reply.
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(c, CURLOPT_USERAGENT, agent.c_str());
    // This stops a reply whose announced length is too large; WriteBody's count also covers one
    // that announces no length.
    curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.MaxBytes));
    curl_easy_setopt(c, CURLOPT_TIMEOUT, request.TotalTimeoutSec);
    // With a period given, a transfer that stays under 1024 bytes a second for that long is ended,
    // and libcurl reports it as a timeout too.
    if (request.LowSpeedSec > 0) {
      curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, kLowSpeedBytes);
      curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, request.LowSpeedSec);
    }
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &WriteBody);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &state);
    const CURLcode rc = curl_easy_perform(c);
    if (rc != CURLE_OK) {
      reply.TimedOut = rc == CURLE_OPERATION_TIMEDOUT;
      DebugOutFmt("GET %s failed: %s", request.Url.c_str(), state.refused ? "reply too long or not kept" : curl_easy_strerror(rc));
      return reply;
    }
    reply.Replied = true;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &reply.Status);
    return reply;
  }

 private:
  std::string caFile_;
};

}  // namespace

std::shared_ptr<IHttpTransport> CreateHttpsTransport(std::string caFile) {
  return std::make_shared<THttpsTransport>(std::move(caFile));
}

}  // namespace sv
