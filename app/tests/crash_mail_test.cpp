// The crash report's mail: its text, its settings and the SMTP transport's refusal without TLS.
#include "app/crash_mail.h"

#include <gtest/gtest.h>

#include <QByteArray>

#include "common/debug_out.h"
#include "program/tests/net_fixtures.h"

namespace sv {
namespace {

// Settings that Send could use as they stand, apart from the port, which the SMTP tests overwrite
// with that of their own server. The sender name carries quotes and a line break on purpose, so a
// builder that copied it unchanged would put a Bcc header into the mail.
TMailSettings Account() {
  TMailSettings a;
  a.Recipient = "help@maker.test";
  a.SenderName = "Anna \"A\" B\r\nBcc: x@y";
  a.SenderAddress = "anna@home.test";
  a.Server = "127.0.0.1";
  a.UserName = "anna";
  a.Password = "secret";
  return a;
}

// Returns the value of the first header called name, or an empty string when there is none. The
// search includes the line break before the name, so a name inside another value does not match;
// callers therefore put "\r\n" in front of the text to find its first header too. The 4 skips that
// break and the ": " after the name.
std::string Header(const std::string& text, const std::string& name) {
  const size_t at = text.find("\r\n" + name + ": ");
  if (at == std::string::npos) return {};
  const size_t start = at + name.size() + 4;
  return text.substr(start, text.find("\r\n", start) - start);
}

TEST(CrashMail, TheMessage) {
  TMailSettings a = Account();
  // Line breaks are put into the recipient and the subject as well, so three header values try to
  // start a line of their own.
  a.Recipient = "help@maker.test\r\nBcc: evil@x.test";
  TReportMailContent c;
  c.Subject = "SVL 1.0.0.0\r\nX-Injected: 1";
  c.Body = "Sonavell\r\nanna";
  c.AttachmentName = "host_2024-03-05_07;08;09.zip";
  // 309 bytes become 412 base64 characters, which need six lines at 76 each, so the loop below
  // sees full lines and a shorter last one.
  c.Attachment = std::string(300, '\x01') + "zip bytes";
  c.Date = std::chrono::system_clock::from_time_t(1709622489);  // 2024-03-05 07:08:09 UTC
  const TOutgoingMail m = BuildReportMail(a, c);
  EXPECT_EQ(m.From, "anna@home.test");
  EXPECT_EQ(m.To, std::vector<std::string>{"help@maker.testBcc: evil@x.test"});
  EXPECT_FALSE(IsMailAddress(m.To[0]));  // the transport refuses it
  const std::string text = "\r\n" + m.Text;
  EXPECT_EQ(Header(text, "From"), "\"Anna \\\"A\\\" BBcc: x@y\" <anna@home.test>");
  EXPECT_EQ(Header(text, "To"), "\"support\" <help@maker.testBcc: evil@x.test>");
  EXPECT_EQ(Header(text, "Subject"), "SVL 1.0.0.0X-Injected: 1");
  EXPECT_EQ(Header(text, "Date"), "Tue, 05 Mar 2024 07:08:09 +0000");
  // The injected words survive inside the values, as the checks above show; what must not happen
  // is that one of them begins a line and so counts as a header.
  EXPECT_EQ(text.find("\r\nBcc:"), std::string::npos);
  EXPECT_EQ(text.find("\r\nX-Injected:"), std::string::npos);
  // The empty line ends the part's headers, and the body follows with its own line break intact up
  // to the next delimiter.
  EXPECT_NE(text.find("\r\n\r\nSonavell\r\nanna\r\n--"), std::string::npos);
  EXPECT_NE(text.find("filename=\"host_2024-03-05_07;08;09.zip\""), std::string::npos);
  // The one attachment, base64 in lines of at most 76.
  const size_t start = text.find("Content-Transfer-Encoding: base64\r\n");
  // The test has to stop here on failure: the search from npos would fail too, and npos + 4 wraps
  // round to 3, a position near the start of the message.
  ASSERT_NE(start, std::string::npos);
  // The data runs from the empty line after the part's headers to the break before the next
  // delimiter. Base64 has no '-', so the data itself cannot end the search early.
  const size_t data = text.find("\r\n\r\n", start) + 4, end = text.find("\r\n--", data);
  std::string encoded;
  // The last line's break is at end itself, so at becomes end + 2 and the loop stops.
  for (size_t at = data; at < end;) {
    const size_t eol = text.find("\r\n", at);
    EXPECT_LE(eol - at, 76u);
    encoded += text.substr(at, eol - at);
    at = eol + 2;
  }
  EXPECT_EQ(QByteArray::fromBase64(QByteArray::fromStdString(encoded)).toStdString(), c.Attachment);
}

// A song path in the body may hold any text, the old fixed boundary included: the mail still has
// exactly its two parts.
TEST(CrashMail, TheBoundaryOccursInNoPart) {
  TReportMailContent c;
  c.Body = "Song: /music/--=_sonavell_report_0=\r\n--=_sonavell_report_=/a.mid\r\n--=_sonavell_report_1=--";
  c.AttachmentName = "r.zip";
  c.Attachment = "zip";
  const std::string text = BuildReportMail(Account(), c).Text;
  const std::string type = Header("\r\n" + text, "Content-Type");
  const size_t at = type.find("boundary=\"");
  ASSERT_NE(at, std::string::npos);
  // 10 is the length of boundary=" and the eleventh character dropped is the closing quote, so
  // this relies on the boundary being the last parameter of the header.
  const std::string boundary = type.substr(at + 10, type.size() - at - 11);
  EXPECT_EQ(c.Body.find(boundary), std::string::npos) << boundary;
  size_t delimiters = 0;
  // The search goes on one character after each hit, so a delimiter in the body would be counted
  // as a fourth.
  for (size_t p = text.find("\r\n--" + boundary); p != std::string::npos; p = text.find("\r\n--" + boundary, p + 1))
    ++delimiters;
  EXPECT_EQ(delimiters, 3u);  // the two parts and the end
  // The body must arrive unchanged: a clash is to be avoided by the choice of boundary, not by
  // altering the text.
  EXPECT_NE(text.find(c.Body), std::string::npos);
}

TEST(CrashMail, NonAsciiNamesAreEncoded) {
  TMailSettings a = Account();
  a.SenderName = "Jürgen";
  const TOutgoingMail m = BuildReportMail(a, {});
  // The seven UTF-8 bytes of the name give these twelve base64 characters. An encoded word stands
  // without the quotes that a plain name gets.
  EXPECT_EQ(Header("\r\n" + m.Text, "From"), "=?UTF-8?B?SsO8cmdlbg==?= <anna@home.test>");
}

TEST(CrashMail, SettingsAreEmptyButThePort) {
  // An ini object with nothing in it stands for a program that has not been configured yet.
  TIniFile ini;
  TMailSettings s = ReadMailSettings(ini);
  EXPECT_TRUE(s.Recipient.empty() && s.SenderName.empty() && s.SenderAddress.empty() && s.Server.empty() &&
              s.UserName.empty() && s.Password.empty());
  EXPECT_EQ(s.Port, 2525);
  ini.WriteString("Crash report", "Recipient", "r@x.test");
  ini.WriteString("Crash report", "Sender name", "N");
  ini.WriteString("Crash report", "Sender address", "s@x.test");
  ini.WriteString("Crash report", "SMTP server", "mail.x.test");
  // 587 differs from the default 2525, so the check shows that the key is really read.
  ini.WriteInteger("Crash report", "SMTP port", 587);
  ini.WriteString("Crash report", "User name", "u");
  ini.WriteString("Crash report", "Password", "p");
  s = ReadMailSettings(ini);
  EXPECT_EQ(s.Recipient, "r@x.test");
  EXPECT_EQ(s.SenderName, "N");
  EXPECT_EQ(s.SenderAddress, "s@x.test");
  EXPECT_EQ(s.Server, "mail.x.test");
  EXPECT_EQ(s.Port, 587);
  EXPECT_EQ(s.UserName, "u");
  EXPECT_EQ(s.Password, "p");
}

// The transport has to give up after its greeting, before it names a user, an address or any text
// of the report.
TEST(CrashMail, NoLoginAndNoMessageWithoutStartTls) {
  test::TPlainSmtpServer server;
  TMailSettings a = Account();
  a.Port = server.Port();
  DebugCapture debug;
  const auto transport = CreateSmtpTransport();
  EXPECT_FALSE(transport->Send(a, BuildReportMail(a, {"SVL 1", "Sonavell\r\nanna", "r.zip", "zip", {}})));
  const auto commands = server.Commands();
  // Besides guarding front(), this shows that the server was reached, so Send did not fail merely
  // for want of a connection.
  ASSERT_FALSE(commands.empty());
  EXPECT_EQ(commands.front().rfind("EHLO", 0), 0u);
  // rfind with position 0 matches at the start of the command alone, so the result is 0 exactly
  // when the command begins with the verb.
  for (const std::string& c : commands)
    for (const char* verb : {"AUTH", "MAIL", "RCPT", "DATA"}) EXPECT_NE(c.rfind(verb, 0), 0u) << c;
  for (const std::string& line : debug.Lines()) EXPECT_EQ(line.find("secret"), std::string::npos) << line;
}

TEST(CrashMail, IncompleteSettingsSendNothing) {
  test::TPlainSmtpServer server;
  TMailSettings a = Account();
  a.Port = server.Port();
  // The port belongs to a running server, so a transport that took just the leading address from
  // this text would connect and leave its commands behind.
  a.Server = "127.0.0.1/evil?x";
  EXPECT_FALSE(CreateSmtpTransport()->Send(a, BuildReportMail(a, {})));
  // Starting again from full settings leaves the empty recipient as the one reason for the
  // refusal.
  a = Account();
  a.Port = server.Port();
  a.Recipient.clear();
  EXPECT_FALSE(CreateSmtpTransport()->Send(a, BuildReportMail(a, {})));
  EXPECT_TRUE(server.Commands().empty());
}

}  // namespace
}  // namespace sv
