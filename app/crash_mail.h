#pragma once
// The crash report's mail: the account (section "Crash report" of the program's settings, a file
// only the user can read), the message with the zipped report attached in base64, and the SMTP
// transport. The program's transport is libcurl, which sends only after STARTTLS with a checked
// certificate, so the account never crosses the network in the clear; tests pass fakes.
#include <memory>
#include <string>
#include <vector>

#include "common/ini_file.h"
#include "common/records.h"

namespace sv {

constexpr const char* kCrashReportSection = "Crash report";
constexpr int kDefaultSmtpPort = 2525;

struct TMailSettings {
  std::string Recipient;      // the support address
  std::string SenderName;
  std::string SenderAddress;
  std::string Server;         // SMTP host name or address
  int Port = kDefaultSmtpPort;
  std::string UserName;       // empty: no login
  std::string Password;
};
TMailSettings ReadMailSettings(const TIniFile& ini);

struct TOutgoingMail {
  std::string From;               // envelope sender address
  std::vector<std::string> To;    // envelope recipients
  std::string Text;               // the whole message, CR LF line ends
};

struct TReportMailContent {
  std::string Subject;
  std::string Body;
  std::string AttachmentName;
  std::string Attachment;  // the bytes
  DateTime Date;
};

// The message from the settings' sender to "support" <Recipient>: a text part and the attachment
// in base64. Every header value loses its CR and LF; names outside ASCII are encoded.
TOutgoingMail BuildReportMail(const TMailSettings& account, const TReportMailContent& content);

// An address the envelope may carry: one "@", no blanks, controls, "<", ">", quotes or commas.
bool IsMailAddress(const std::string& address);

class IMailTransport {
 public:
  virtual ~IMailTransport() = default;
  // Sends the mail with the account; false, with the reason in the debug output, when it was not sent.
  virtual bool Send(const TMailSettings& account, const TOutgoingMail& mail) = 0;
};

// libcurl SMTP: STARTTLS required (no login or message on a plain connection), certificate and
// host name checked (caFile empty: the system's store).
std::shared_ptr<IMailTransport> CreateSmtpTransport(std::string caFile = {});

}  // namespace sv
