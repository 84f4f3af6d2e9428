#include "program/tests/net_fixtures.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QTranslator>
#include <condition_variable>
#include <cstdio>
#include <stdexcept>

namespace sv::test {
namespace {

// A listening socket on 127.0.0.1 with a port of the system's choice.
int ListenLocal(int& port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof a;
  // The port is left at 0 for bind, so the system picks a free one, and only getsockname
  // afterwards tells which.
  if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(fd, 8) != 0 ||
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) != 0)
    throw std::runtime_error("no test socket");
  port = ntohs(a.sin_port);
  return fd;
}

// The next connection, or -1 once stop is set.
int AcceptUntil(int listenFd, const std::atomic<bool>& stop) {
  while (!stop) {
    pollfd p{listenFd, POLLIN, 0};
    // The wait is cut into steps of 50 ms so that a set stop flag is noticed even when no client
    // connects.
    if (::poll(&p, 1, 50) <= 0) continue;
    const int fd = ::accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) continue;
    // A client that connects and stays silent ends a read after five seconds, so it cannot block
    // the serving thread, and the destructor's join, for good.
    timeval timeout{5, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    return fd;
  }
  return -1;
}

}  // namespace

void UseEnglishTexts() {
  // QCoreApplication keeps references to argc and argv, so they have to live as long as the
  // application, here to the end of the process.
  static int argc = 1;
  static char name[] = "app_tests";
  static char* argv[] = {name, nullptr};
  // An application that exists already is left as it is, which also makes a second call do
  // nothing.
  if (QCoreApplication::instance() == nullptr) {
    static QCoreApplication app(argc, argv);
    static QTranslator english;
    if (!english.load(":/i18n/sonavell_en.qm") || !QCoreApplication::installTranslator(&english))
      throw std::runtime_error("no English texts");
  }
}

// ---- Fake HTTP ----

THttpReply TFakeHttp::Get(const THttpRequest& request, const THttpBodySink& body) {
  TFakeReply r;
  bool known = false;
  {
    // The lock covers only the record and the lookup. The reply is copied out, so OnGet and the
    // body sink may call Set or Requests without a deadlock, and a Set from there counts from the
    // next request on.
    std::lock_guard lock(mutex_);
    requests_.push_back(request.Url);
    if (auto it = replies_.find(request.Url); it != replies_.end()) {
      r = it->second;
      known = true;
    }
  }
  if (OnGet) OnGet(request.Url);
  THttpReply reply;
  // An unknown URL is still recorded, but its reply stays as constructed.
  if (!known) return reply;
  if (r.TimedOut) {
    reply.TimedOut = true;
    return reply;
  }
  // A body over the limit fails before the sink gets a single byte.
  if (r.Body.size() > request.MaxBytes) return reply;
  // In pieces, as a network delivers it.
  for (size_t at = 0; at < r.Body.size(); at += 1000)
    if (!body(r.Body.data() + at, std::min<size_t>(1000, r.Body.size() - at))) return reply;
  // Reached only when the sink took the whole body: 2500 bytes go out as 1000, 1000 and 500, and a
  // sink that returns false at the second piece leaves Replied unset.
  reply.Replied = true;
  reply.Status = r.Status;
  return reply;
}

THttpReply TFakeHttp::Head(const THttpRequest& request) {
  std::lock_guard lock(mutex_);
  // The prefix lets a test tell this request from a Get of the same URL. Neither OnGet nor
  // MaxBytes plays a part here.
  requests_.push_back("HEAD " + request.Url);
  THttpReply reply;
  auto it = replies_.find(request.Url);
  if (it == replies_.end() || it->second.TimedOut) return reply;
  reply.Replied = true;
  reply.Status = it->second.Status;
  reply.ContentLength = static_cast<int64_t>(it->second.Body.size());
  return reply;
}

void TFakeHttp::Set(const std::string& url, TFakeReply reply) {
  std::lock_guard lock(mutex_);
  replies_[url] = std::move(reply);
}

std::vector<std::string> TFakeHttp::Requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

// ---- Signing ----

struct TSigningKey::TKey {
  EVP_PKEY* pkey = nullptr;
};

TSigningKey::TSigningKey() : key_(std::make_unique<TKey>()) {
  key_->pkey = EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519");
  if (key_->pkey == nullptr) throw std::runtime_error("no Ed25519 key");
}

TSigningKey::~TSigningKey() { EVP_PKEY_free(key_->pkey); }

std::string TSigningKey::PublicHex() const {
  unsigned char raw[32];
  size_t n = sizeof raw;
  EVP_PKEY_get_raw_public_key(key_->pkey, raw, &n);
  std::string hex;
  // Two hex digits and the terminating null; the 32 bytes of the key give 64 digits.
  char two[3];
  for (size_t i = 0; i < n; ++i) {
    std::snprintf(two, sizeof two, "%02x", raw[i]);
    hex += two;
  }
  return hex;
}

std::string TSigningKey::SignBase64(const std::string& message) const {
  EVP_MD_CTX* ctx = EVP_MD_CTX_new();
  unsigned char sig[64];
  size_t n = sizeof sig;
  // Ed25519 takes no separate digest, so the digest argument is null and the message is signed in
  // one call. The signature has 64 bytes, 88 characters in Base64.
  EVP_DigestSignInit(ctx, nullptr, nullptr, nullptr, key_->pkey);
  EVP_DigestSign(ctx, sig, &n, reinterpret_cast<const unsigned char*>(message.data()), message.size());
  EVP_MD_CTX_free(ctx);
  return QByteArray(reinterpret_cast<const char*>(sig), static_cast<qsizetype>(n)).toBase64().toStdString();
}

std::string Sha256Hex(const std::string& bytes) {
  unsigned char digest[32];
  unsigned int n = 0;
  EVP_Digest(bytes.data(), bytes.size(), digest, &n, EVP_sha256(), nullptr);
  return QByteArray(reinterpret_cast<const char*>(digest), n).toHex().toStdString();
}

std::string VerificationRecord(const TSigningKey& key, const std::string& version, uint64_t size,
                               const std::string& sha256Hex) {
  // The signature covers this line without its line break; a checker has to cut the break off
  // before it verifies.
  const std::string manifest = "Sonavell64 " + version + " " + std::to_string(size) + " " + sha256Hex;
  return manifest + "\n" + key.SignBase64(manifest) + "\n";
}

// ---- Zip ----

std::string MakeZip(const std::vector<TZipEntrySpec>& entries) {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* archive = zip_source_buffer_create(nullptr, 0, 0, &error);
  // zip_close gives up the archive's reference to the source. The extra one taken here keeps the
  // buffer alive so that it can be read back below.
  zip_source_keep(archive);
  zip_t* z = zip_open_from_source(archive, ZIP_TRUNCATE, &error);
  for (const TZipEntrySpec& e : entries) {
    // The last argument 0 leaves the bytes with the caller: libzip reads them only at zip_close,
    // so entries must stay unchanged until then.
    zip_source_t* data = zip_source_buffer(z, e.Data.data(), e.Data.size(), 0);
    const zip_int64_t i = zip_file_add(z, e.Name.c_str(), data, ZIP_FL_ENC_RAW);
    if (i < 0) throw std::runtime_error("zip_file_add " + e.Name);
    if (e.Stored) zip_set_file_compression(z, static_cast<zip_uint64_t>(i), ZIP_CM_STORE, 0);
    // Unix systems keep the file mode in the upper 16 bits of the external attributes; the
    // symbolic link type there makes the entry's data the link's target.
    if (e.Link)
      zip_file_set_external_attributes(z, static_cast<zip_uint64_t>(i), 0, ZIP_OPSYS_UNIX,
                                       static_cast<zip_uint32_t>(S_IFLNK | 0777) << 16);
  }
  // The archive is written only now, so its size can be asked for no earlier.
  if (zip_close(z) != 0) throw std::runtime_error("zip_close");
  zip_stat_t st;
  zip_stat_init(&st);
  zip_source_stat(archive, &st);
  std::string out(st.size, '\0');
  zip_source_open(archive);
  zip_source_read(archive, out.data(), out.size());
  zip_source_close(archive);
  zip_source_free(archive);
  return out;
}

std::map<std::string, std::string> ReadZip(const std::string& bytes, std::map<std::string, int>* methods) {
  std::map<std::string, std::string> out;
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* src = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
  zip_t* z = src ? zip_open_from_source(src, ZIP_RDONLY, &error) : nullptr;
  // A failed open leaves the source with the caller, who frees it; after a successful one the
  // archive owns it and zip_discard frees both. Bytes that are no zip thus give an empty map.
  if (z == nullptr) {
    zip_source_free(src);
    return out;
  }
  for (zip_int64_t i = 0; i < zip_get_num_entries(z, 0); ++i) {
    zip_stat_t st;
    zip_stat_index(z, static_cast<zip_uint64_t>(i), 0, &st);
    std::string data(st.size, '\0');
    zip_file_t* f = zip_fopen_index(z, static_cast<zip_uint64_t>(i), 0);
    zip_fread(f, data.data(), data.size());
    zip_fclose(f);
    // Of two entries with the same name the later one stays.
    out[st.name] = data;
    if (methods) (*methods)[st.name] = st.comp_method;
  }
  zip_discard(z);
  return out;
}

// ---- Certificates ----

TTestCertificate MakeTestCertificate(const std::filesystem::path& folder, const std::string& name) {
  EVP_PKEY* key = EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256");
  X509* cert = X509_new();
  // The field counts from zero, so 2 means X.509 version 3, the one that has extensions.
  X509_set_version(cert, 2);
  // The serial number comes from the name, and the mask keeps it within 31 bits and not negative.
  ASN1_INTEGER_set(X509_get_serialNumber(cert), static_cast<long>(std::hash<std::string>{}(name) & 0x7fffffff));
  // Valid from an hour ago until a day ahead, so a small difference between clocks does no harm.
  X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
  X509_gmtime_adj(X509_getm_notAfter(cert), 86400);
  X509_set_pubkey(cert, key);
  X509_NAME* subject = X509_get_subject_name(cert);
  X509_NAME_add_entry_by_txt(subject, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
  X509_NAME_add_entry_by_txt(subject, "O", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(name.c_str()), -1, -1, 0);
  // Issuer and subject are the same: the certificate is self-signed, and a client can be given it
  // as its own authority.
  X509_set_issuer_name(cert, subject);
  X509V3_CTX ctx;
  X509V3_set_ctx_nodb(&ctx);
  X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
  // The address stands in the subject alternative name because clients that connect to an IP
  // address look for it there.
  for (auto [nid, value] : {std::pair{NID_basic_constraints, "critical,CA:TRUE"},
                            std::pair{NID_subject_alt_name, "IP:127.0.0.1"},
                            std::pair{NID_key_usage, "critical,keyCertSign,digitalSignature"}}) {
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    X509_add_ext(cert, ext, -1);
    X509_EXTENSION_free(ext);
  }
  // Signing comes last, since the signature covers all the fields and extensions set above.
  X509_sign(cert, key, EVP_sha256());
  TTestCertificate out{folder / (name + ".crt"), folder / (name + ".key")};
  FILE* f = std::fopen(out.CertFile.c_str(), "w");
  PEM_write_X509(f, cert);
  std::fclose(f);
  f = std::fopen(out.KeyFile.c_str(), "w");
  PEM_write_PrivateKey(f, key, nullptr, nullptr, 0, nullptr, nullptr);
  std::fclose(f);
  X509_free(cert);
  EVP_PKEY_free(key);
  return out;
}

// ---- https server ----

struct TTlsServer::TState {
  struct TReply {
    std::string head;  // everything after "HTTP/1.1 " up to the blank line
    std::string body;
  };
  SSL_CTX* ctx = nullptr;
  std::mutex mutex;
  std::condition_variable released;
  std::map<std::string, TReply> replies;
  // For a path, how many bytes of its body go out before the server waits for a release.
  std::map<std::string, size_t> holds;
  bool release = false;
  std::vector<std::string> paths;
};

TTlsServer::TTlsServer(const TTestCertificate& cert) : state_(std::make_unique<TState>()) {
  // A client that hangs up early (a cancelled download) must not end the test by SIGPIPE.
  ::signal(SIGPIPE, SIG_IGN);
  state_->ctx = SSL_CTX_new(TLS_server_method());
  if (SSL_CTX_use_certificate_file(state_->ctx, cert.CertFile.c_str(), SSL_FILETYPE_PEM) != 1 ||
      SSL_CTX_use_PrivateKey_file(state_->ctx, cert.KeyFile.c_str(), SSL_FILETYPE_PEM) != 1)
    throw std::runtime_error("test certificate");
  listen_ = ListenLocal(port_);
  thread_ = std::thread([this] { Serve(); });
}

TTlsServer::~TTlsServer() {
  {
    std::lock_guard lock(state_->mutex);
    // Set under the mutex so that the serving thread cannot check its wait condition, miss the
    // notification and then sleep for good.
    stop_ = true;
  }
  state_->released.notify_all();
  // The thread still uses the listening socket and the context, so both are freed only after it
  // has ended.
  thread_.join();
  ::close(listen_);
  SSL_CTX_free(state_->ctx);
}

void TTlsServer::Set(const std::string& path, long status, const std::string& body, const std::string& extraHeaders,
                     size_t sendOnly) {
  std::lock_guard lock(state_->mutex);
  // Content-Length tells the full size even when sendOnly cuts the body: of 1000 bytes with
  // sendOnly 400 the client is promised 1000, gets 400 and sees the connection close.
  state_->replies[path] = {std::to_string(status) + " Test\r\nContent-Length: " + std::to_string(body.size()) +
                               "\r\nConnection: close\r\n" + extraHeaders + "\r\n",
                           body.substr(0, sendOnly)};
}

void TTlsServer::Hold(const std::string& path, size_t bytes) {
  std::lock_guard lock(state_->mutex);
  state_->holds[path] = bytes;
  // A release lasts until the next Hold, so a new hold has to take it back.
  state_->release = false;
}

void TTlsServer::Release() {
  {
    std::lock_guard lock(state_->mutex);
    state_->release = true;
  }
  state_->released.notify_all();
}

std::vector<std::string> TTlsServer::Paths() const {
  std::lock_guard lock(state_->mutex);
  return state_->paths;
}

void TTlsServer::Serve() {
  for (int fd; (fd = AcceptUntil(listen_, stop_)) >= 0;) {
    ++connections_;
    SSL* ssl = SSL_new(state_->ctx);
    SSL_set_fd(ssl, fd);
    if (SSL_accept(ssl) == 1) {
      std::string request;
      char buffer[4096];
      while (request.find("\r\n\r\n") == std::string::npos) {
        const int n = SSL_read(ssl, buffer, sizeof buffer);
        if (n <= 0) break;
        request.append(buffer, static_cast<size_t>(n));
      }
      // For "GET /a HTTP/1.1" start is 4 and end is 6, which gives "/a". Without a space find()
      // returns npos, adding one wraps it to 0, and the path stays empty.
      const size_t start = request.find(' ') + 1, end = request.find(' ', start);
      const std::string path = start > 0 && end != std::string::npos ? request.substr(start, end - start) : "";
      const bool head = request.rfind("HEAD ", 0) == 0;
      TState::TReply reply{"404 Not found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n", ""};
      size_t hold = std::string::npos;
      {
        std::lock_guard lock(state_->mutex);
        state_->paths.push_back(path);
        if (auto it = state_->replies.find(path); it != state_->replies.end()) reply = it->second;
        // A HEAD request has no body and is not held. A hold longer than the body is cut to it, so
        // the wait then comes after the last byte.
        if (auto it = state_->holds.find(path); it != state_->holds.end() && !head) hold = std::min(it->second, reply.body.size());
      }
      const std::string headers = "HTTP/1.1 " + reply.head;
      auto send = [&](const char* data, size_t n) {
        // Only body bytes that were written count; the headers go out past this helper.
        if (n > 0 && SSL_write(ssl, data, static_cast<int>(n)) > 0) sent_ += n;
      };
      SSL_write(ssl, headers.data(), static_cast<int>(headers.size()));
      if (!head) {
        // Without a hold npos makes this the whole body, and the second send below has nothing
        // left to do.
        const size_t first = std::min(hold, reply.body.size());
        send(reply.body.data(), first);
        if (hold != std::string::npos) {
          std::unique_lock lock(state_->mutex);
          // The wait gives the mutex back, so a test can go on calling Set, Paths and Release
          // meanwhile; the destructor ends it through stop_.
          state_->released.wait(lock, [&] { return state_->release || stop_.load(); });
        }
        if (!stop_) send(reply.body.data() + first, reply.body.size() - first);
      }
      SSL_shutdown(ssl);
    }
    // SSL_set_fd does not hand over the descriptor, so it is closed separately.
    SSL_free(ssl);
    ::close(fd);
  }
}

// ---- SMTP server ----

TPlainSmtpServer::TPlainSmtpServer() {
  listen_ = ListenLocal(port_);
  thread_ = std::thread([this] { Serve(); });
}

TPlainSmtpServer::~TPlainSmtpServer() {
  stop_ = true;
  thread_.join();
  ::close(listen_);
}

std::vector<std::string> TPlainSmtpServer::Commands() const {
  std::lock_guard lock(mutex_);
  return commands_;
}

void TPlainSmtpServer::Serve() {
  for (int fd; (fd = AcceptUntil(listen_, stop_)) >= 0;) {
    // MSG_NOSIGNAL turns a send to a client that has gone into an error instead of a SIGPIPE.
    auto say = [fd](const std::string& text) { return ::send(fd, text.data(), text.size(), MSG_NOSIGNAL) > 0; };
    say("220 localhost ESMTP test\r\n");
    std::string pending;
    char buffer[4096];
    bool open = true;
    while (open) {
      const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
      if (n <= 0) break;
      pending.append(buffer, static_cast<size_t>(n));
      // TCP keeps no line borders: from "NOOP\r\nQU" the first command is handled at once, and
      // "QU" waits in pending for the rest.
      for (size_t eol; open && (eol = pending.find("\r\n")) != std::string::npos;) {
        const std::string line = pending.substr(0, eol);
        pending.erase(0, eol + 2);
        {
          std::lock_guard lock(mutex_);
          commands_.push_back(line);
        }
        // Four letters tell the commands apart, so STARTTLS shows up as "STAR". It is neither
        // offered after EHLO nor granted, which leaves the connection unencrypted.
        const std::string verb = line.substr(0, 4);
        if (verb == "EHLO")
          say("250-localhost\r\n250-AUTH PLAIN LOGIN\r\n250 SIZE 1000000\r\n");
        else if (verb == "STAR")
          say("454 TLS not available\r\n");
        else if (verb == "QUIT") {
          say("221 bye\r\n");
          // Ends both loops, so commands sent after QUIT are neither recorded nor answered.
          open = false;
        }
        else
          say("250 ok\r\n");
      }
    }
    ::close(fd);
  }
}

}  // namespace sv::test
