#pragma once
// Small SoundFonts built in code, in the standard form or the packed form, with the raw
// records under the test's control so that a fixture can carry exactly the fault it shows.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace sv {
class TSf2Riff;
}

namespace sv::test {

struct BGen {
  uint16_t oper;
  uint16_t amount;
};
inline BGen Range(uint16_t oper, uint8_t lo, uint8_t hi) { return {oper, static_cast<uint16_t>(lo | hi << 8)}; }

struct BMod {
  uint16_t src, dest;
  int16_t amount;
  uint16_t amtSrc = 0, trans = 0;
};

struct BZone {
  std::vector<BGen> gens;
  std::vector<BMod> mods;
};

struct BSample {
  std::string name;
  std::vector<int16_t> frames;
  uint32_t rate = 22050;
  uint8_t key = 60;
  int8_t correction = 0;
  uint16_t link = 0;
  uint16_t type = 1;
  uint32_t loopStart = 0, loopEnd = 0;  // frames from the sample's start
  bool compressed = true;               // packed form: WavPack blocks, else raw PCM
  std::optional<std::string> stored;    // packed form: stored bytes as given
  std::optional<uint32_t> headerFrames; // packed form: dwEnd as given
};

struct BInst {
  std::string name;
  std::vector<BZone> zones;
};

struct BPreset {
  std::string name;
  uint16_t program = 0, bank = 0;
  std::vector<BZone> zones;
};

class Sf2Builder {
 public:
  std::vector<BSample> samples;
  std::vector<BInst> insts;
  std::vector<BPreset> presets;
  std::vector<std::pair<std::string, std::string>> info;  // extra INFO strings (id, value)
  uint16_t ifilMajor = 2, ifilMinor = 1;
  std::optional<std::string> guid;  // INFO "GUID"

  // A preset playing one instrument with one zone on one sample of n frames.
  static Sf2Builder Simple(int frames = 100);
  // Stereo samples, global zones, ranges, modulators, two instruments and a drum kit.
  static Sf2Builder Rich();

  std::string Build() const;        // "sfbk"
  std::string BuildPacked() const;  // "sfvx" with its own tags and 54-byte sample headers
};

// The whole model as text (presets, zones, instruments, samples with a sum of their audio),
// for comparing two SoundFonts.
std::string DescribeModel(TSf2Riff& sf);

// Offset of the data of the first chunk with this tag (4 bytes as in the file), npos when none.
size_t FindChunk(const std::string& file, const char* tag);
size_t FindChunk(const std::string& file, uint32_t tag);
void Patch16(std::string& file, size_t at, uint16_t v);
void Patch32(std::string& file, size_t at, uint32_t v);

// A standard SoundFont whose sample headers all name the same run of frames (the first sample's);
// its preset plays sample k on key k (the first 128 samples).
std::string SharedFramesSoundFont(uint32_t frames, uint32_t samples);

}  // namespace sv::test
