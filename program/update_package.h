#pragma once
// The verification record of an update package: "<package>.sig" beside the package on the site,
// two lines: the manifest "Sonavell64 <version> <size> <sha256>" and the base64 Ed25519 signature
// of that line. The program carries the public key; the signature decides, never the site alone.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace sv {

constexpr uint64_t kMaxUpdatePackageBytes = uint64_t{256} << 20;
constexpr size_t kMaxVerificationRecordBytes = 4096;

struct TUpdateManifest {
  std::string Version;    // four parts
  uint64_t Size = 0;      // of the package in bytes, 1 .. kMaxUpdatePackageBytes
  std::string Sha256Hex;  // 64 lower-case hex digits
};

// The manifest when the record is well formed and its signature checks against the key (64 hex
// digits); nullopt otherwise, with the reason in the debug output.
std::optional<TUpdateManifest> VerifiedManifest(std::string_view record, const std::string& publicKeyHex);

// The SHA-256 of the file's contents in lower-case hex; nullopt when it cannot be read.
std::optional<std::string> FileSha256Hex(const std::string& path);

// The bytes that hex digits stand for; nullopt for an odd count or another character.
std::optional<std::string> BytesOfHex(std::string_view hex);

}  // namespace sv
