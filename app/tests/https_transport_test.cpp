// The program's https transport against a server on 127.0.0.1 with a certificate made by the test.
#include "program/http_transport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "program/tests/net_fixtures.h"
#include "program/program_state.h"
#include "app/version_update.h"
#include "common/app_state.h"
#include "common/testsupport/test_support.h"

namespace sv {
namespace {

struct HttpsTransport : ::testing::Test {
  // Empties body first, so a second call with the same string holds only its own transfer.
  THttpReply Get(IHttpTransport& t, const std::string& url, std::string& body, uint64_t max = 1024) {
    THttpRequest r;
    r.Url = url;
    r.MaxBytes = max;
    r.TotalTimeoutSec = 15;
    body.clear();
    return t.Get(r, [&](const char* d, size_t n) {
      body.append(d, n);
      return true;
    });
  }
  // A version check of the server's site over the real transport, trusting the CA file.
  TVersionCheck Check(const std::filesystem::path& caFile) {
    server.Set("/Sonavell/Sonavell64V.txt", 200, "1.2.3.5\n");
    TVersionCheckConfig c;
    c.Site = server.Base();
    c.RunningVersion = "1.2.3.4";
    c.Http = CreateHttpsTransport(caFile);
    return TVersionCheck(std::move(c));
  }
  // The order matters: the certificate is written into dir, and the server starts with that
  // certificate.
  test::TempDir dir;
  const test::TTestCertificate cert = test::MakeTestCertificate(dir.Path(), "server");
  test::TTlsServer server{cert};
};

TEST_F(HttpsTransport, TheVersionTextArrivesOverATrustedConnection) {
  TVersionCheck v = Check(cert.CertFile);
  // Both globals start opposite to the expected result, so the check passes only if the fetch sets
  // them.
  Offline = true;
  NewVersionAvailable = false;
  v.FetchLatestVersionInfo();
  EXPECT_FALSE(Offline);
  EXPECT_TRUE(NewVersionAvailable);
  EXPECT_EQ(v.LatestVersion(), "1.2.3.5");
  NewVersionAvailable = false;
}

TEST_F(HttpsTransport, AnUntrustedCertificateIsNoConnection) {
  const test::TTestCertificate other = test::MakeTestCertificate(dir.Path(), "other");
  TVersionCheck v = Check(other.CertFile);
  Offline = false;
  NewVersionAvailable = false;
  v.FetchLatestVersionInfo();
  EXPECT_TRUE(Offline);
  EXPECT_FALSE(NewVersionAvailable);
  // One connection without a request path shows that the server was reached and the refusal came
  // during the TLS handshake.
  EXPECT_EQ(server.Connections(), 1);
  EXPECT_TRUE(server.Paths().empty());  // no request went over it
  Offline = false;
}

TEST_F(HttpsTransport, OnlyHttpsIsAsked) {
  auto t = CreateHttpsTransport(cert.CertFile);
  std::string body;
  // The port is the live server's, so zero connections means the scheme was refused before
  // connecting.
  const THttpReply r = Get(*t, "http://127.0.0.1:" + std::to_string(server.Port()) + "/x", body);
  EXPECT_FALSE(r.Replied);
  EXPECT_FALSE(r.TimedOut);
  EXPECT_EQ(server.Connections(), 0);
}

TEST_F(HttpsTransport, ARedirectIsNotFollowed) {
  // Base() ends in a slash, so the target is /b, which would answer 200 if it were followed.
  server.Set("/a", 302, "<html>moved</html>", "Location: " + server.Base() + "b\r\n");
  server.Set("/b", 200, "followed");
  auto t = CreateHttpsTransport(cert.CertFile);
  std::string body;
  const THttpReply r = Get(*t, server.Base() + "a", body);
  EXPECT_TRUE(r.Replied);
  EXPECT_EQ(r.Status, 302);
  EXPECT_EQ(body, "<html>moved</html>");
  EXPECT_EQ(server.Paths(), std::vector<std::string>{"/a"});
}

TEST_F(HttpsTransport, ALongerBodyThanAllowedFails) {
  server.Set("/big", 200, std::string(5000, 'x'));
  auto t = CreateHttpsTransport(cert.CertFile);
  std::string body;
  // The limit is inclusive: 5000 bytes fail against 1024 but pass against exactly 5000.
  EXPECT_FALSE(Get(*t, server.Base() + "big", body, 1024).Replied);
  EXPECT_TRUE(Get(*t, server.Base() + "big", body, 5000).Replied);
  EXPECT_EQ(body.size(), 5000u);
}

TEST_F(HttpsTransport, AHeadTellsStatusAndLengthWithoutTheBody) {
  server.Set("/f", 200, std::string(20000, 'x'));
  auto t = CreateHttpsTransport(cert.CertFile);
  THttpRequest r;
  r.Url = server.Base() + "f";
  r.TotalTimeoutSec = 15;
  const THttpReply reply = t->Head(r);
  EXPECT_TRUE(reply.Replied);
  EXPECT_EQ(reply.Status, 200);
  EXPECT_EQ(reply.StatusText, "Test");
  // The length can come only from the reply's header, as the server sent no body bytes.
  EXPECT_EQ(reply.ContentLength, 20000);
  EXPECT_EQ(server.BytesSent(), 0u);
}

TEST_F(HttpsTransport, ACancelEndsATransferThatWaitsForData) {
  server.Set("/slow", 200, std::string(20000, 'x'));
  server.Hold("/slow", 100);
  auto t = CreateHttpsTransport(cert.CertFile);
  std::atomic<bool> cancel{false};
  THttpRequest r;
  r.Url = server.Base() + "slow";
  r.MaxBytes = 20000;
  r.Cancel = &cancel;
  std::atomic<size_t> received{0};
  THttpReply reply;
  // Get blocks until the transfer ends, so it runs on its own thread; reply is read only after the
  // join.
  std::thread get([&] {
    reply = t->Get(r, [&](const char*, size_t n) {
      received += n;
      return true;
    });
  });
  // Ends the wait if the first 100 bytes never come; the count below then fails instead of the
  // test hanging.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (received < 100 && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
  cancel = true;
  get.join();
  // Released only after the join: earlier, the other 19900 bytes could arrive and the transfer
  // might end without the cancel.
  server.Release();
  EXPECT_FALSE(reply.Replied);
  EXPECT_EQ(received, 100u);
}

}  // namespace
}  // namespace sv
