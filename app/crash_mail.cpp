/*
 * Composes a crash report as a MIME mail and sends it over SMTP with libcurl. ReadMailSettings
 * fetches the account from the ini file, BuildReportMail turns it and the report into the finished
 * message text, and the transport uploads that text as it is. Building does not check the
 * addresses; Send does, and refuses before it connects. Failures come back as false with no retry.
 */
#include "app/crash_mail.h"

#include <QByteArray>
#include <algorithm>
#include <cstring>
#include <ctime>

#include "common/debug_out.h"
#include "program/curl_transfer.h"

namespace sv {
namespace {

constexpr long kConnectTimeoutSec = 10;
// Covers the whole transfer, connecting included, so the upload of the attachment has to fit into
// it too.
constexpr long kSendTimeoutSec = 60;
// A replacement must keep a character that Base64 lacks, because BoundaryFor does not search the
// encoded attachment.
constexpr const char* kBoundaryBase = "=_sonavell_report_";

// A boundary that no line of the parts holds: the body carries song paths, which may hold any
// text. Base64 has no "_", so only the body and the attachment's name need looking at.
std::string BoundaryFor(const std::string& body, const std::string& name) {
  for (unsigned n = 0;; ++n) {
    // The closing "=" keeps one number from being the start of another: the boundary for 1 does
    // not occur inside the one for 10. If the text holds the boundary for 0, the next round tries
    // 1; a finite text cannot hold them all, so the loop ends.
    const std::string boundary = kBoundaryBase + std::to_string(n) + "=";
    if (body.find(boundary) == std::string::npos && name.find(boundary) == std::string::npos) return boundary;
  }
}

// A line break inside a value would end its header line and make the rest a header of its own.
// "a\r\nb" becomes "ab".
std::string HeaderValue(std::string value) {
  std::erase_if(value, [](char c) { return c == '\r' || c == '\n'; });
  return value;
}

bool IsAscii(const std::string& s) {
  // Where char is signed, a byte such as 0xC3 is negative and would pass as less than 0x80 without
  // the cast.
  return std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

std::string Base64(const std::string& bytes) {
  return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())).toBase64().toStdString();
}

// A display name with its address: a quoted ASCII name or an encoded word.
std::string Mailbox(const std::string& name, const std::string& address) {
  const std::string plain = HeaderValue(name);
  std::string shown;
  if (!IsAscii(plain)) {
    shown = "=?UTF-8?B?" + Base64(plain) + "?=";
  } else {
    shown = "\"";
    for (char c : plain) {
      // A bare quote would end the quoted name early, so quotes and backslashes get a backslash: A
      // "B" is written as "A \"B\"".
      if (c == '"' || c == '\\') shown += '\\';
      shown += c;
    }
    shown += "\"";
  }
  return shown + " <" + HeaderValue(address) + ">";
}

std::string MailDate(DateTime when) {
  const std::time_t t = std::chrono::system_clock::to_time_t(when);
  std::tm utc{};
  ::gmtime_r(&t, &utc);
  // Mail dates need English names; strftime would take them from the current locale.
  static constexpr const char* kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  char text[64];
  // The time was broken down as UTC, which makes the fixed +0000 right. tm_year counts from 1900,
  // so 125 prints as 2025.
  std::snprintf(text, sizeof text, "%s, %02d %s %d %02d:%02d:%02d +0000", kDays[utc.tm_wday], utc.tm_mday,
                kMonths[utc.tm_mon], utc.tm_year + 1900, utc.tm_hour, utc.tm_min, utc.tm_sec);
  return text;
}

// Borrows the message, which must outlive the transfer; at counts the bytes already handed to
// libcurl.
struct TReadState {
  const std::string* text;
  size_t at = 0;
};

size_t ReadMessage(char* buffer, size_t size, size_t count, void* user) {
  auto& s = *static_cast<TReadState*>(user);
  // Hands out what fits and no more than is left: 40000 bytes through a 16384-byte buffer go as
  // 16384, 16384 and 7232. After that it returns 0, which libcurl takes as the end of the data.
  const size_t n = std::min(size * count, s.text->size() - s.at);
  std::memcpy(buffer, s.text->data() + s.at, n);
  s.at += n;
  return n;
}

// The name is pasted into a URL, where characters such as "/", "@" or ":" would shift the boundary
// between host and the other parts.
bool IsHostName(const std::string& host) {
  return !host.empty() && host.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789.-") ==
                              std::string::npos;
}

class TSmtpTransport : public IMailTransport {
 public:
  explicit TSmtpTransport(std::string caFile) : caFile_(std::move(caFile)) {}

  bool Send(const TMailSettings& account, const TOutgoingMail& mail) override {
    // all_of is true for an empty list, hence the separate test of mail.To. Settings missing from
    // the ini file arrive as empty strings and are stopped here.
    if (!IsHostName(account.Server) || account.Port <= 0 || account.Port > 65535 || !IsMailAddress(mail.From) ||
        mail.To.empty() || !std::all_of(mail.To.begin(), mail.To.end(), IsMailAddress)) {
      DebugOut("The crash report's mail settings are incomplete");
      return false;
    }
    TCurlHandle h = NewCurlHandle(caFile_, kConnectTimeoutSec);
    if (!h) return false;
    CURL* c = h.get();
    const std::string url = "smtp://" + account.Server + ":" + std::to_string(account.Port);
    const std::string from = "<" + mail.From + ">";
    TCurlList recipients;
    for (const std::string& to : mail.To) {
      // On failure the append returns null and leaves the old list intact, still owned by
      // recipients and freed on return.
      curl_slist* list = curl_slist_append(recipients.get(), ("<" + to + ">").c_str());
      if (list == nullptr) return false;
      if (!recipients) recipients.reset(list);  // later appends keep the head
    }
    TReadState state{&mail.Text};
    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "smtp");
    curl_easy_setopt(c, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
    curl_easy_setopt(c, CURLOPT_TIMEOUT, kSendTimeoutSec);
    // An empty user name means sending without logging in.
    if (!account.UserName.empty()) {
      curl_easy_setopt(c, CURLOPT_USERNAME, account.UserName.c_str());
      curl_easy_setopt(c, CURLOPT_PASSWORD, account.Password.c_str());
    }
    curl_easy_setopt(c, CURLOPT_MAIL_FROM, from.c_str());
    // libcurl copies the string options but not this list or the read state, so both must live
    // until curl_easy_perform returns.
    curl_easy_setopt(c, CURLOPT_MAIL_RCPT, recipients.get());
    curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
    // The options pass through a variadic call, so the argument must have exactly the type libcurl
    // reads: curl_off_t here, long for the numeric options above.
    curl_easy_setopt(c, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(mail.Text.size()));
    curl_easy_setopt(c, CURLOPT_READFUNCTION, &ReadMessage);
    curl_easy_setopt(c, CURLOPT_READDATA, &state);
    // Blocks the calling thread until the mail is sent, fails or times out.
    const CURLcode rc = curl_easy_perform(c);
    if (rc != CURLE_OK) {
      DebugOutFmt("The crash report was not sent: %s", curl_easy_strerror(rc));
      return false;
    }
    return true;
  }

 private:
  std::string caFile_;
};

}  // namespace

TMailSettings ReadMailSettings(const TIniFile& ini) {
  TMailSettings s;
  s.Recipient = ini.ReadString(kCrashReportSection, "Recipient", "");
  s.SenderName = ini.ReadString(kCrashReportSection, "Sender name", "");
  s.SenderAddress = ini.ReadString(kCrashReportSection, "Sender address", "");
  s.Server = ini.ReadString(kCrashReportSection, "SMTP server", "");
  s.Port = ini.ReadInteger(kCrashReportSection, "SMTP port", kDefaultSmtpPort);
  s.UserName = ini.ReadString(kCrashReportSection, "User name", "");
  s.Password = ini.ReadString(kCrashReportSection, "Password", "");
  return s;
}

bool IsMailAddress(const std::string& address) {
  // Exactly one "@" with text on both sides: "a@b" passes, "a@", "@b" and "a@b@c" do not.
  const size_t at = address.find('@');
  if (at == std::string::npos || at == 0 || at + 1 == address.size() || address.find('@', at + 1) != std::string::npos)
    return false;
  return std::none_of(address.begin(), address.end(), [](char c) {
    // The address is written between angle brackets without escaping, so spaces, control
    // characters and mail syntax are refused. The cast lets bytes from 0x80 up pass where char is
    // signed. A zero byte is caught by the first test; strchr would match it as the end of its
    // list.
    return static_cast<unsigned char>(c) <= 0x20 || c == 0x7f || std::strchr("<>\",;()[]\\", c) != nullptr;
  });
}

TOutgoingMail BuildReportMail(const TMailSettings& account, const TReportMailContent& content) {
  TOutgoingMail mail;
  mail.From = HeaderValue(account.SenderAddress);
  mail.To = {HeaderValue(account.Recipient)};
  const std::string name = HeaderValue(content.AttachmentName);
  // Uses the cleaned name, the same text that is written into the part's headers below.
  const std::string boundary = BoundaryFor(content.Body, name);
  std::string t;
  t += "From: " + Mailbox(account.SenderName, account.SenderAddress) + "\r\n";
  t += "To: " + Mailbox("support", account.Recipient) + "\r\n";
  t += "Subject: " + HeaderValue(content.Subject) + "\r\n";
  t += "Date: " + MailDate(content.Date) + "\r\n";
  t += "MIME-Version: 1.0\r\n";
  // Quoted because the boundary contains "=". The doubled line break ends the mail's headers.
  t += "Content-Type: multipart/mixed; boundary=\"" + boundary + "\"\r\n\r\n";
  t += "--" + boundary + "\r\n";
  t += "Content-Type: text/plain; charset=UTF-8\r\nContent-Transfer-Encoding: 8bit\r\n\r\n";
  t += content.Body + "\r\n";
  t += "--" + boundary + "\r\n";
  t += "Content-Type: application/zip; name=\"" + name + "\"\r\n";
  t += "Content-Transfer-Encoding: base64\r\n";
  t += "Content-Disposition: attachment; filename=\"" + name + "\"\r\n\r\n";
  const std::string encoded = Base64(content.Attachment);
  // MIME limits encoded lines to 76 characters. An attachment of 100 bytes encodes to 136
  // characters, giving lines of 76 and 60; an empty one adds no line.
  for (size_t i = 0; i < encoded.size(); i += 76) t += encoded.substr(i, 76) + "\r\n";
  // The two trailing dashes mark the end of the last part; without them the message would look cut
  // off.
  t += "--" + boundary + "--\r\n";
  mail.Text = std::move(t);
  return mail;
}

std::shared_ptr<IMailTransport> CreateSmtpTransport(std::string caFile) {
  return std::make_shared<TSmtpTransport>(std::move(caFile));
}

}  // namespace sv
