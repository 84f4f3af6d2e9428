/*
 * Checks the signed text that describes an update: it is split into fields, each field is tested,
 * and only a record whose Ed25519 signature matches the given public key yields a manifest. Every
 * refusal goes through one helper that logs a reason and gives nullopt, so the checks form a list
 * of early returns. A separate function hashes a file in pieces and writes the digest in the
 * manifest's lower-case form, which lets a caller compare the two as plain text.
 */
#include "program/update_package.h"

#include <openssl/evp.h>

#include <QByteArray>
#include <algorithm>
#include <array>
#include <charconv>
#include <memory>
#include <vector>

#include "common/debug_out.h"
#include "common/number_text.h"
#include "common/read_file.h"

namespace sv {
namespace {

constexpr size_t kEd25519KeyBytes = 32;
constexpr size_t kEd25519SignatureBytes = 64;

struct TPkeyFree {
  void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
};
struct TMdCtxFree {
  void operator()(EVP_MD_CTX* c) const { EVP_MD_CTX_free(c); }
};

std::optional<TUpdateManifest> Refused(const char* why) {
  DebugOutFmt("The update's verification record is refused: %s", why);
  return std::nullopt;
}

// There is at least one part, and adjacent separators give an empty one: a manifest with two
// spaces in a row has five fields and fails the count of four. The parts are views into the text,
// which must outlive them.
std::vector<std::string_view> Split(std::string_view text, char by) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  for (;;) {
    const size_t at = text.find(by, start);
    parts.push_back(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
    if (at == std::string_view::npos) return parts;
    start = at + 1;
  }
}

bool IsLowerHex(std::string_view s) {
  return s.find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

std::string Hex(const unsigned char* bytes, size_t n) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  for (size_t i = 0; i < n; ++i) {
    out += kDigits[bytes[i] >> 4];
    out += kDigits[bytes[i] & 15];
  }
  return out;
}

// No digest is named because Ed25519 hashes the message itself; for the same reason the whole
// message goes into one call.
bool SignatureChecks(std::string_view message, const std::string& signature, const std::string& key) {
  std::unique_ptr<EVP_PKEY, TPkeyFree> pkey(EVP_PKEY_new_raw_public_key(
      EVP_PKEY_ED25519, nullptr, reinterpret_cast<const unsigned char*>(key.data()), key.size()));
  std::unique_ptr<EVP_MD_CTX, TMdCtxFree> ctx(EVP_MD_CTX_new());
  if (!pkey || !ctx || EVP_DigestVerifyInit(ctx.get(), nullptr, nullptr, nullptr, pkey.get()) != 1) return false;
  return EVP_DigestVerify(ctx.get(), reinterpret_cast<const unsigned char*>(signature.data()), signature.size(),
                          reinterpret_cast<const unsigned char*>(message.data()), message.size()) == 1;
}

}  // namespace

std::optional<std::string> BytesOfHex(std::string_view hex) {
  if (hex.size() % 2 != 0) return std::nullopt;
  std::string bytes;
  for (size_t i = 0; i < hex.size(); i += 2) {
    unsigned value = 0;
    const auto [end, ec] = std::from_chars(hex.data() + i, hex.data() + i + 2, value, 16);
    // from_chars stops at the first character that is no hex digit, so for 4g it succeeds after
    // one digit; comparing the end catches that.
    if (ec != std::errc() || end != hex.data() + i + 2) return std::nullopt;
    bytes += static_cast<char>(value);
  }
  return bytes;
}

std::optional<TUpdateManifest> VerifiedManifest(std::string_view record, const std::string& publicKeyHex) {
  const auto key = BytesOfHex(publicKeyHex);
  if (!key || key->size() != kEd25519KeyBytes) return Refused("the program has no update key");
  if (record.size() > kMaxVerificationRecordBytes) return Refused("too long");
  std::vector<std::string_view> lines = Split(record, '\n');
  // Line ends of either kind are dropped, as are empty lines at the end, so the signature is
  // checked over the manifest's text without its line break.
  for (auto& line : lines)
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  if (lines.size() != 2) return Refused("not two lines");
  const std::string_view manifest = lines[0];
  const auto fields = Split(manifest, ' ');
  if (fields.size() != 4 || fields[0] != "Sonavell64") return Refused("no manifest line");
  TUpdateManifest m;
  m.Version = std::string(fields[1]);
  if (!IsVersionText(m.Version)) return Refused("no version");
  const auto [end, ec] = std::from_chars(fields[2].data(), fields[2].data() + fields[2].size(), m.Size);
  // An empty field already fails with an error code, so front is reached only when there is a
  // character to look at.
  if (ec != std::errc() || end != fields[2].data() + fields[2].size() || fields[2].front() == '+' || m.Size == 0 ||
      m.Size > kMaxUpdatePackageBytes)
    return Refused("no size");
  if (fields[3].size() != 64 || !IsLowerHex(fields[3])) return Refused("no SHA-256");
  m.Sha256Hex = std::string(fields[3]);
  // With this option a bad character gives an empty array, which the length check then refuses.
  const QByteArray signature = QByteArray::fromBase64(QByteArray(lines[1].data(), static_cast<qsizetype>(lines[1].size())),
                                                      QByteArray::AbortOnBase64DecodingErrors);
  if (static_cast<size_t>(signature.size()) != kEd25519SignatureBytes) return Refused("no signature");
  if (!SignatureChecks(manifest, signature.toStdString(), *key)) return Refused("the signature does not match");
  return m;
}

std::optional<std::string> FileSha256Hex(const std::string& path) {
  // A regular file only, opened without blocking, and read up to the size it had when opened.
  TReadFile file;
  std::unique_ptr<EVP_MD_CTX, TMdCtxFree> ctx(EVP_MD_CTX_new());
  if (!file.Open(path)) {
    DebugOut(file.Error());
    return std::nullopt;
  }
  if (!ctx || EVP_DigestInit_ex(ctx.get(), EVP_sha256(), nullptr) != 1) return std::nullopt;
  std::array<char, 65536> buffer;
  // Takes at most one buffer at a time: with full reads, 100000 bytes come as 65536 and 34464.
  // Reading nothing before the expected size fails the hash; an empty file skips the loop and gets
  // the digest of no data.
  for (uint64_t at = 0; at < file.Size();) {
    const size_t n = file.ReadAt(at, buffer.data(), static_cast<size_t>(std::min<uint64_t>(buffer.size(), file.Size() - at)));
    if (n == 0 || EVP_DigestUpdate(ctx.get(), buffer.data(), n) != 1) return std::nullopt;
    at += n;
  }
  std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
  unsigned int n = 0;
  if (EVP_DigestFinal_ex(ctx.get(), digest.data(), &n) != 1) return std::nullopt;
  return Hex(digest.data(), n);
}

}  // namespace sv
