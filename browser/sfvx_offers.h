#pragma once
// The packed SoundFonts the download server offers, read from "sfvx-offers.ini" in the program
// folder: section [Server] names the server's https base address and the two shops' pages, every
// other section one file (Name, GUID, Version, Size, SHA256). What a download may become: the
// file name in the data folder, the address it is fetched from, and the checks its reply and its
// bytes must pass before the file is installed.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "program/http_transport.h"

namespace sv {

class TIniFile;

struct TSFAllData {
  std::string name;      // as the list shows it
  std::string GUID;      // the packed SoundFont's GUID, in braces
  uint16_t Version = 0;
  uint64_t Size = 0;     // bytes of the file
  std::string Sha256;    // of the file, 64 lower-case hex digits
  std::string FileName;  // the name it gets in the data folder
};

struct TSFVXOffers {
  std::string Base;        // https, with a trailing "/"; empty: nothing can be downloaded
  std::string Web1, Web2;  // the shops' https pages, empty when none
  std::vector<TSFAllData> Files;
};

constexpr const char* kSFVXOffersFile = "sfvx-offers.ini";
// A reply announcing this many bytes or fewer is an error page, not a SoundFont.
constexpr uint64_t kMinSFVXBytes = 9999;

// The offers of the INI text; an offer that breaks a rule (name, GUID, size, digest) is left out
// with the reason in the debug output, as are addresses that are not https.
TSFVXOffers ReadSFVXOffers(const TIniFile& ini);
// The same from a file; no file gives no offers.
TSFVXOffers LoadSFVXOffers(const std::string& path);

// The name as one file name of the data folder: blanks become "_", ".sfvx" is appended unless it
// ends so (letter case ignored); empty when a character outside [A-Za-z0-9_.-] or ".." remains.
std::string SFVXFileName(std::string_view name);
// base + "Sonavell/" + the file name, percent-encoded.
std::string SFVXDownloadUrl(const std::string& base, const std::string& fileName);

// What the HEAD reply allows: the download, "File not found" (an error status or a page of at
// most kMinSFVXBytes), or an error (no reply, or a length other than the offered size).
enum class THeadVerdict { Download, NotFound, Failed };
THeadVerdict JudgeHeadReply(const THttpReply& reply, uint64_t offeredSize);

// Whether the finished transfer may be installed: a clean reply with status 200, as many bytes
// as offered, and the offered SHA-256 of the file's contents. why: the reason when not.
bool DownloadMatchesOffer(const THttpReply& reply, uint64_t received, const std::string& file,
                          const TSFAllData& offer, std::string& why);

}  // namespace sv
