/*
 * Turns the sections of an INI file into a checked list of offers and later judges a download
 * against the chosen one. ReadSFVXOffers passes each section but the server's to ReadOffer, which
 * drops any that breaks a rule, so later steps work with a checked size, digest and file name.
 * JudgeHeadReply then compares the announced length before the transfer, and DownloadMatchesOffer
 * the received bytes afterwards. No state is kept between calls.
 */
#include "browser/sfvx_offers.h"

#include <algorithm>
#include <cctype>
#include <strings.h>

#include "common/debug_out.h"
#include "common/ini_file.h"
#include "program/update_package.h"
#include "program/web_links.h"
#include "soundfont/sf2_riff.h"

namespace sv {
namespace {

// Both views cover whole string literals, so data() ends in a zero byte, as the strcasecmp calls
// need.
constexpr std::string_view kServerSection = "Server";
constexpr std::string_view kExtension = ".sfvx";
// A RIFF file's length field has 32 bits: no SoundFont is longer.
constexpr uint64_t kMaxSFVXBytes = (uint64_t{1} << 32) + 8;

bool IsSha256Hex(std::string_view hex) {
  return hex.size() == 64 && std::all_of(hex.begin(), hex.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
}

// DownloadMatchesOffer compares digests as plain text, so letter case must be settled when the
// offer is read.
std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// An empty address stays empty, which lets ReadSFVXOffers still recognise a missing base after
// this call.
std::string WithSlash(std::string address) {
  if (!address.empty() && address.back() != '/') address += '/';
  return address;
}

// The offer of one section, or nullopt with the reason in the debug output.
std::optional<TSFAllData> ReadOffer(const TIniFile& ini, const std::string& section) {
  TSFAllData d;
  d.name = ini.ReadString(section, "Name", "");
  d.GUID = ini.ReadString(section, "GUID", "");
  const std::string size = ini.ReadString(section, "Size", "");
  d.Sha256 = Lower(ini.ReadString(section, "SHA256", ""));
  d.FileName = SFVXFileName(d.name);
  const char* why = nullptr;
  // The first rule broken gives the reason. The order matters for the size: only digits, at most
  // 12 of them, reach stoull, so it can neither throw nor overflow. The range test also stores
  // d.Size: 9999 is refused, 10000 accepted.
  if (d.FileName.empty())
    why = "a name that is no file name";
  else if (!IsStrictGuid(d.GUID))
    why = "no GUID";
  else if (size.empty() || !std::all_of(size.begin(), size.end(), [](char c) { return c >= '0' && c <= '9'; }) ||
           size.size() > 12 || (d.Size = std::stoull(size)) <= kMinSFVXBytes || d.Size > kMaxSFVXBytes)
    why = "no size it could have";
  else if (!IsSha256Hex(d.Sha256))
    why = "no SHA-256";
  if (why != nullptr) {
    DebugOutFmt("Offer [%s] left out: %s", section.c_str(), why);
    return std::nullopt;
  }
  if (d.GUID.front() != '{') d.GUID = "{" + d.GUID + "}";
  // Clamped before narrowing: 70000 becomes 65535, where the bare cast would give 4464.
  d.Version = static_cast<uint16_t>(std::clamp(ini.ReadInteger(section, "Version", 0), 0, 65535));
  return d;
}

}  // namespace

std::string SFVXFileName(std::string_view name) {
  std::string out(name);
  std::replace(out.begin(), out.end(), ' ', '_');
  // The length test comes first, since a shorter name would put the pointer before the string's
  // start.
  const bool named = out.size() >= kExtension.size() &&
                     strcasecmp(out.c_str() + out.size() - kExtension.size(), kExtension.data()) == 0;
  if (!named) out += kExtension;
  const bool plain = std::all_of(out.begin(), out.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.' || c == '-';
  });
  // An empty name has become just ".sfvx" by now and is refused here; "Grand Piano" passes as
  // "Grand_Piano.sfvx".
  if (!plain || out.find("..") != std::string::npos || out.size() == kExtension.size()) return {};
  return out;
}

std::string SFVXDownloadUrl(const std::string& base, const std::string& fileName) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string url = WithSlash(base) + "Sonavell/";
  for (const char ch : fileName) {
    // Unsigned, because a negative char would index outside kHex. The high half goes first: "+"
    // (0x2B) gives "%2B".
    const auto c = static_cast<unsigned char>(ch);
    if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
      url += ch;
    } else {
      url += '%';
      url += kHex[c >> 4];
      url += kHex[c & 15];
    }
  }
  return url;
}

TSFVXOffers ReadSFVXOffers(const TIniFile& ini) {
  TSFVXOffers offers;
  const std::string base = ini.ReadString(kServerSection, "Base", "");
  offers.Base = WithSlash(HttpsOrEmpty(base));
  if (offers.Base.empty() && !base.empty()) DebugOut("The download server's address is no https address: " + base);
  offers.Web1 = HttpsOrEmpty(ini.ReadString(kServerSection, "Web1", ""));
  offers.Web2 = HttpsOrEmpty(ini.ReadString(kServerSection, "Web2", ""));
  for (const std::string& section : ini.ReadSections())
    if (strcasecmp(section.c_str(), kServerSection.data()) != 0)
      if (auto offer = ReadOffer(ini, section)) offers.Files.push_back(std::move(*offer));
  return offers;
}

TSFVXOffers LoadSFVXOffers(const std::string& path) {
  TIniFile ini;
  if (!ini.LoadFromFile(path)) return {};
  return ReadSFVXOffers(ini);
}

THeadVerdict JudgeHeadReply(const THttpReply& reply, uint64_t offeredSize) {
  if (!reply.Replied) return THeadVerdict::Failed;
  // Compared as signed, so a negative length ends here instead of turning into a huge number in
  // the cast below.
  if (reply.Status != 200 || reply.ContentLength <= static_cast<int64_t>(kMinSFVXBytes)) return THeadVerdict::NotFound;
  return static_cast<uint64_t>(reply.ContentLength) == offeredSize ? THeadVerdict::Download : THeadVerdict::Failed;
}

bool DownloadMatchesOffer(const THttpReply& reply, uint64_t received, const std::string& file,
                          const TSFAllData& offer, std::string& why) {
  // Cheap tests come first; the file is hashed only once its byte count fits.
  why.clear();
  if (!reply.Replied)
    why = "the transfer did not end cleanly";
  else if (reply.Status != 200)
    why = "status " + std::to_string(reply.Status);
  else if (received != offer.Size)
    why = std::to_string(received) + " bytes instead of " + std::to_string(offer.Size);
  else if (FileSha256Hex(file) != offer.Sha256)
    why = "its SHA-256 is not the offered one";
  return why.empty();
}

}  // namespace sv
