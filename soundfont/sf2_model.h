#pragma once
// The model of a loaded SoundFont: samples, instruments with their zones, presets with their
// zones, the generator limits and the playback form of modulators. Built once when a SoundFont
// is opened; afterwards read without locks by the render threads (only sample audio changes).
#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace sv {

class TSf2Riff;

constexpr int kNumGenerators = 59;  // SoundFont 2.01 generators 0 .. 58
constexpr uint8_t kGenInitialFilterFc = 8;
constexpr uint8_t kGenPan = 17;
constexpr uint8_t kGenInstrument = 41;
constexpr uint8_t kGenKeyRange = 43;
constexpr uint8_t kGenVelRange = 44;
constexpr uint8_t kGenInitialAttenuation = 48;
constexpr uint8_t kGenFineTune = 52;
constexpr uint8_t kGenSampleId = 53;
constexpr int16_t kFullRange = 127 << 8;  // packed range 0..127: low byte 0, high byte 127

// One SoundFont modulator in the engine's form. A source below 128 is a SoundFont general
// controller (2 velocity, 3 key, 13 channel pressure, 14 pitch wheel, 16 wheel sensitivity);
// 128 + n is MIDI controller n. A curve is 4 * type + 2 * polarity + direction (0 .. 15).
struct TCCModulator {
  int16_t Amount = 0;
  uint8_t GenOp = 0;
  uint8_t Source1 = 0;
  uint8_t Curve1 = 0;
  uint8_t Source2 = 0;
  uint8_t Curve2 = 0;
  bool operator==(const TCCModulator&) const = default;
};
using PCCModulator = const TCCModulator*;
using TCCModulatorArray = std::vector<TCCModulator>;
using TPCCModulatorArray = std::vector<PCCModulator>;

constexpr uint8_t kSrcVelocity = 2;
constexpr uint8_t kSrcKey = 3;
constexpr uint8_t kSrcPitchWheel = 14;
constexpr uint8_t kSrcMidiController = 128;

struct TGenSlot {
  bool IsSet = false;
  int16_t Value = 0;
};
using TGenSlots = std::array<TGenSlot, kNumGenerators>;

struct TGenLimit {
  int16_t Min, Max, Def;
};
extern const std::array<TGenLimit, kNumGenerators> GenLimits;

struct sfVersion {
  uint16_t wMajor = 0;
  uint16_t wMinor = 0;
};

struct RSampleData;
using RSampleDataPtr = RSampleData*;

struct RSampleData {
  uint32_t NumSamples = 0;  // frames
  uint32_t Startloop = 0;   // frames from the sample's first frame
  uint32_t Endloop = 0;
  uint32_t SampleRate = 0;
  uint64_t FileOfs = 0;   // byte offset of the 16-bit audio in the file it loads from (cache or SoundFont)
  uint64_t FileOfs0 = 0;  // byte offset of the stored data in the SoundFont file
  uint16_t Indx = 0;
  int8_t Correction = 0;
  RSampleDataPtr SampleLink = nullptr;
  uint16_t SampleType = 0;  // 1 mono, 2 right, 4 left, 8 linked, 0x8001 and above ROM
  uint8_t OriginalKey = 0;
  uint32_t NData = 0;   // packed form: 0 raw PCM, otherwise compressed blocks
  uint32_t VXSize = 0;  // packed form: stored bytes
  std::string SName;
  // The 16-bit mono audio, NumSamples frames; null until loaded. Published with release order
  // so that a thread that sees the pointer also sees the frames.
  std::atomic<int16_t*> Wave{nullptr};
  std::unique_ptr<int16_t[]> WaveStore;

  RSampleData() = default;
  RSampleData(const RSampleData&) = delete;
  RSampleData& operator=(const RSampleData&) = delete;
};

// One instrument zone.
struct RInstGenList {
  RSampleDataPtr Sample = nullptr;
  uint16_t numGens = 0;
  uint16_t numMods = 0;
  TGenSlots Gens{};
  uint8_t KeyLo = 0;
  uint8_t KeyHi = 127;
  TCCModulatorArray CCMods;
};

struct RInstData {
  uint16_t Indx = 0;
  std::string InstName;
  uint16_t numSplits = 0;  // zones including zone 0
  std::vector<RInstGenList> SplitIGENs;
};
using RInstDataPtr = RInstData*;

// One preset zone.
struct RPresetLayersData {
  uint16_t numGens = 0;
  uint16_t numMods = 0;
  RInstDataPtr Inst = nullptr;
  TGenSlots Gens{};
  TCCModulatorArray CCMods;

  // Preset-level modulators of this zone and then of the global zone (see zone_queries.cpp).
  int GetCCPmods(TPCCModulatorArray& List, const RPresetLayersData* GlobalZone) const;
};

struct RPresetData {
  TSf2Riff* Sf2 = nullptr;
  uint8_t Bank = 0;
  uint8_t Preset = 0;
  uint16_t numLayers = 0;  // zones including zone 0
  std::vector<RPresetLayersData> Layers;
  std::string PresetName;
};
using RPresetDataPtr = RPresetData*;

// Modulator operand and curve encoding shared with the engine.
uint8_t ModulatorCurveNumber(int type, int direction, int polarity);
void DecodeModulatorOperand(uint16_t op, uint8_t& Source, uint8_t& Curve);
// Leaves the outputs unchanged for a curve above 15.
void ModulatorCurveDetails(int Curve, int& CurveType, int& Direction, int& Polarity);
// The file operand of a source and curve (the inverse of DecodeModulatorOperand).
uint16_t EncodeModulatorOperand(uint8_t Source, uint8_t Curve);

// The characters of a 20-byte name field up to the first zero byte, as UTF-8.
std::string ZoneNameFromBytes(const uint8_t* bytes20);

}  // namespace sv
