#pragma once
// HEAD and GET requests of the version check, the update and the packed-SoundFont downloads. The
// callers ask through IHttpTransport; the program's transport is libcurl over https only, tests
// pass fakes.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace sv {

struct THttpRequest {
  std::string Url;
  uint64_t MaxBytes = 0;       // a longer body fails the request
  long TotalTimeoutSec = 0;    // 0: none (then a slow transfer fails after LowSpeedSec)
  long LowSpeedSec = 0;        // fails when fewer than 1 KiB a second arrive for this long; 0: off
  // Set by another thread: the request ends as failed within about a second, even while no
  // data arrives.
  const std::atomic<bool>* Cancel = nullptr;
};

struct THttpReply {
  bool Replied = false;   // a reply came (any status); else the request failed
  bool TimedOut = false;  // it failed by a time-out (the connection or the transfer)
  long Status = 0;        // the reply's status
  std::string StatusText;      // the reason phrase of the status line (HEAD)
  int64_t ContentLength = -1;  // the length the reply announced, -1 when none (HEAD)
};

// Receives the body as it arrives; false ends the request as failed.
using THttpBodySink = std::function<bool(const char* data, size_t size)>;

class IHttpTransport {
 public:
  virtual ~IHttpTransport() = default;
  virtual THttpReply Get(const THttpRequest& request, const THttpBodySink& body) = 0;
  // The reply's status line and headers only.
  virtual THttpReply Head(const THttpRequest& request) = 0;
};

// libcurl: https the only protocol (another address fails without a request), certificate and
// host checked (caFile empty: the system's store), no redirect followed, connect time-out 5 s.
std::shared_ptr<IHttpTransport> CreateHttpsTransport(std::string caFile = {});

}  // namespace sv
