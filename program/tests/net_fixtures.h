#pragma once
// What the tests of the crash mail, the version check and the update share: a fake HTTP
// transport, a signing key made at test time, zip archives built to order, and small servers on
// 127.0.0.1 (https with a test-made certificate, SMTP without STARTTLS).
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "common/user_dialogs.h"
#include "program/http_transport.h"

namespace sv::test {

// The program's English texts for tests without windows (a core application made once).
void UseEnglishTexts();

// The message boxes shown while it lives, in order.
struct TShownBox {
  std::string Text;
  bool IsError = false;
};
class TRecordedBoxes : public IUserDialogs {
 public:
  TRecordedBoxes() { SetUserDialogs(this); }
  ~TRecordedBoxes() override { SetUserDialogs(nullptr); }
  void ShowInfoBox(const std::string& text, bool isError) override { Shown.push_back({text, isError}); }
  DialogResult ShowYesNo(const std::string&) override { return DialogResult::No; }
  DialogResult ShowYesNoCancel(const std::string&) override { return DialogResult::Cancel; }
  std::vector<TShownBox> Shown;
};

// Replies by URL; an unknown URL fails like a refused connection.
struct TFakeReply {
  long Status = 200;
  std::string Body;
  bool TimedOut = false;
};
class TFakeHttp : public IHttpTransport {
 public:
  THttpReply Get(const THttpRequest& request, const THttpBodySink& body) override;
  // The status and the body's length of the reply set for the URL.
  THttpReply Head(const THttpRequest& request) override;
  void Set(const std::string& url, TFakeReply reply);
  std::vector<std::string> Requests() const;
  // Runs on the request's thread before it answers.
  std::function<void(const std::string& url)> OnGet;

 private:
  mutable std::mutex mutex_;
  std::map<std::string, TFakeReply> replies_;
  std::vector<std::string> requests_;
};

// An Ed25519 key pair made when the test runs.
class TSigningKey {
 public:
  TSigningKey();
  ~TSigningKey();
  std::string PublicHex() const;
  std::string SignBase64(const std::string& message) const;

 private:
  struct TKey;
  std::unique_ptr<TKey> key_;
};

std::string Sha256Hex(const std::string& bytes);
// "<manifest>\n<signature>\n" with the manifest "Sonavell64 <version> <size> <sha256>".
std::string VerificationRecord(const TSigningKey& key, const std::string& version, uint64_t size,
                               const std::string& sha256Hex);

struct TZipEntrySpec {
  std::string Name;
  std::string Data;
  bool Link = false;      // a symbolic link to Data
  bool Stored = false;    // not compressed (its bytes stand in the archive as they are)
};
std::string MakeZip(const std::vector<TZipEntrySpec>& entries);
// The entries of a zip held in memory, by name; the compression method of each in methods.
std::map<std::string, std::string> ReadZip(const std::string& bytes, std::map<std::string, int>* methods = nullptr);

// A self-signed certificate for 127.0.0.1 and its key, as PEM files in folder.
struct TTestCertificate {
  std::filesystem::path CertFile, KeyFile;
};
TTestCertificate MakeTestCertificate(const std::filesystem::path& folder, const std::string& name);

// https on 127.0.0.1: answers each request with the reply set for its path (404 otherwise; HEAD
// gets the headers only), and counts the connections it accepted.
class TTlsServer {
 public:
  explicit TTlsServer(const TTestCertificate& cert);
  ~TTlsServer();
  int Port() const { return port_; }
  std::string Base() const { return "https://127.0.0.1:" + std::to_string(port_) + "/"; }
  // raw: the whole reply after the status line's "HTTP/1.1 " (status, headers, body).
  // sendOnly: the body is cut there and the connection closed (the length still announces all).
  void Set(const std::string& path, long status, const std::string& body, const std::string& extraHeaders = {},
           size_t sendOnly = std::string::npos);
  // A GET of path sends that many bytes of the body, then waits for Release (or the server's end).
  void Hold(const std::string& path, size_t bytes);
  void Release();
  size_t BytesSent() const { return sent_; }  // of bodies, over all requests
  int Connections() const { return connections_; }
  std::vector<std::string> Paths() const;  // the paths requested, in order

 private:
  void Serve();
  struct TState;
  std::unique_ptr<TState> state_;
  int listen_ = -1;
  int port_ = 0;
  std::atomic<int> connections_{0};
  std::atomic<size_t> sent_{0};
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

// SMTP on 127.0.0.1 that offers AUTH but not STARTTLS (and refuses it); records every command.
class TPlainSmtpServer {
 public:
  TPlainSmtpServer();
  ~TPlainSmtpServer();
  int Port() const { return port_; }
  std::vector<std::string> Commands() const;

 private:
  void Serve();
  int listen_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  mutable std::mutex mutex_;
  std::vector<std::string> commands_;
  std::thread thread_;
};

}  // namespace sv::test
