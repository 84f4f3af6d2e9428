// Finding a preset by bank and program inside one SoundFont, the closest drum kit, the preset
// lists of the choosers and the General MIDI test. Linear scans in file order; no allocation.
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>

#include "common/debug_out.h"
#include "soundfont/sf2_riff.h"

namespace sv {
namespace {

constexpr uint16_t kLowestProgram = 65535;
constexpr uint8_t kDrumBank = 128;

// The basic search. Program 65535 takes the bank's lowest program (and turns the wanted
// program into it); without any preset in that bank it answers the file's first preset.
RPresetDataPtr MatchPreset(std::vector<RPresetData>& presets, uint16_t bank, uint16_t& program) {
  if (program == kLowestProgram) {
    RPresetDataPtr best = nullptr;
    for (RPresetData& p : presets)
      if (p.Bank == bank && (best == nullptr || p.Preset < best->Preset)) best = &p;
    // program keeps the value 65535 here, since the preset comes from another bank.
    if (best == nullptr) return presets.empty() ? nullptr : &presets.front();
    program = best->Preset;
    return best;
  }
  for (RPresetData& p : presets)
    if (p.Bank == bank && p.Preset == program) return &p;
  return nullptr;
}

}  // namespace

RPresetDataPtr TSf2Riff::FindExactPreset(uint16_t Bank, uint16_t Preset) {
  // MatchPreset would answer 65535 with some other preset, which is not an exact match.
  if (Preset == kLowestProgram) return nullptr;
  return MatchPreset(AllPresets, Bank, Preset);
}

bool TSf2Riff::GetRPresetData(uint16_t Bank, uint16_t Preset, RPresetDataPtr& PD, bool BankOptional) {
  PD = nullptr;
  if (AllPresets.empty()) return false;
  // In a file with presets, 65535 always succeeds here, so the fallbacks below only see a real
  // program number.
  if ((PD = MatchPreset(AllPresets, Bank, Preset)) != nullptr) return true;
  // Drum banks fall back in steps. For 130:5 the order is 130:5, 130:0, 128:5, then the kit in
  // bank 128 whose number is nearest to 5.
  if (Bank >= kDrumBank) {
    uint16_t kit0 = 0;
    if (Preset != 0 && (PD = MatchPreset(AllPresets, Bank, kit0)) != nullptr) return true;
    if (Bank > kDrumBank && (PD = MatchPreset(AllPresets, kDrumBank, Preset)) != nullptr) return true;
    PD = FindClosestDrumPatch(static_cast<uint8_t>(Preset));
    return PD != nullptr;
  }
  // Bank 0 was already searched above, so only other banks gain from a second try there.
  if (BankOptional && Bank > 0) {
    DebugOut("Bank not found");
    PD = MatchPreset(AllPresets, 0, Preset);
    return PD != nullptr;
  }
  return false;
}

RPresetDataPtr TSf2Riff::FindClosestDrumPatch(uint8_t Preset1) {
  RPresetDataPtr closest = nullptr;
  int best = 0;
  for (RPresetData& p : AllPresets) {
    if (p.Bank != kDrumBank) continue;
    if (p.Preset == Preset1) return &p;
    const int distance = std::abs(static_cast<int>(Preset1) - static_cast<int>(p.Preset));
    // The null test admits the first kit whatever best holds. A tie keeps the earlier one in the
    // file: for 16, kits 8 and 24 are both 8 away.
    if (closest == nullptr || distance < best) {
      closest = &p;
      best = distance;
    }
  }
  return closest;
}

int TSf2Riff::GetPresetNames(TSLRecord& List, bool DrumsOnly, bool NameOnly) {
  List.Clear();
  if (AllPresets.empty()) return 0;
  if (AllPresets.size() == 1) DrumsOnly = false;
  // Without a kit in bank 128 the drum list would be empty, so the melodic presets are listed
  // instead.
  if (DrumsOnly && std::none_of(AllPresets.begin(), AllPresets.end(), [](const RPresetData& p) { return p.Bank == kDrumBank; }))
    DrumsOnly = false;
  int added = 0;
  for (RPresetData& p : AllPresets) {
    // Banks above 128 appear in neither list.
    if (DrumsOnly ? p.Bank != kDrumBank : p.Bank >= kDrumBank) continue;
    char prefix[16];
    if (NameOnly)
      prefix[0] = '\0';
    else if (DrumsOnly)
      std::snprintf(prefix, sizeof prefix, "%.3d ", p.Preset);
    else
      std::snprintf(prefix, sizeof prefix, "%.3d:%.3d ", p.Bank, p.Preset);
    // The entry carries the address of an element of AllPresets, which is valid only until that
    // vector is resized or reordered.
    List.AddObject(prefix + p.PresetName, &p);
    ++added;
  }
  return added;
}

// True only when bank 0 has all programs from 0 to 127 and kit 128:0 exists; further presets do
// not matter.
bool TSf2Riff::IsGM() const {
  bool drums = false;
  std::array<bool, 128> programs{};
  for (const RPresetData& p : AllPresets) {
    if (p.Bank == kDrumBank && p.Preset == 0) drums = true;
    // The range test also keeps the index inside the array.
    if (p.Bank == 0 && p.Preset < 128) programs[p.Preset] = true;
  }
  return drums && std::all_of(programs.begin(), programs.end(), [](bool b) { return b; });
}

}  // namespace sv
