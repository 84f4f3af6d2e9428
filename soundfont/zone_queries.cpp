/*
 * Answers what a preset or instrument zone says about a generator or its modulators. The three
 * list queries share one path: Collect gathers pointers to the entries that pass a filter, and the
 * note and controller queries then append each default that no collected entry replaces. The lists
 * own nothing, so they hold good only while the zones' CCMods vectors are not resized or
 * destroyed.
 */
#include "soundfont/zone_queries.h"

#include <algorithm>

namespace sv {

// The positions matter: entries 0 and 1 go to the note list, those from 2 on to the controller
// list.
const std::array<TCCModulator, 5> DefaultModulators = {{
    {960, kGenInitialAttenuation, 2, 5, 0, 0},  // velocity to attenuation
    {-2400, kGenInitialFilterFc, 2, 1, 0, 0},   // velocity to filter cutoff
    {50, 6, 129, 0, 0, 0},                      // modulation wheel to vibrato depth
    {50, 6, 13, 0, 0, 0},                       // channel pressure to vibrato depth
    {12700, kGenFineTune, 14, 2, 16, 0},        // pitch bend
}};

namespace {

// Both zones' modulators that pass the filter, zone first; the list is sized once.
template <typename Zone, typename Pred>
void Collect(const Zone* zone, const Zone* global, TPCCModulatorArray& list, Pred keep) {
  size_t n = 0;
  for (const Zone* z : {zone, global})
    if (z != nullptr) n += static_cast<size_t>(std::count_if(z->CCMods.begin(), z->CCMods.end(), keep));
  list.clear();
  // Three spare places hold the most defaults that a query appends.
  list.reserve(n + 3);
  for (const Zone* z : {zone, global})
    if (z != nullptr)
      for (const TCCModulator& m : z->CCMods)
        if (keep(m)) list.push_back(&m);
}

// The amount is not compared, so an entry with the same routing and an amount of 0 also takes a
// default's place.
bool SameRouting(const TCCModulator& a, const TCCModulator& b) {
  return a.GenOp == b.GenOp && a.Source1 == b.Source1 && a.Curve1 == b.Curve1 && a.Source2 == b.Source2 &&
         a.Curve2 == b.Curve2;
}

template <typename Pred>
void AppendDefaultUnless(TPCCModulatorArray& list, size_t collected, const TCCModulator& def, Pred present) {
  // Only the first collected entries are searched, so a default appended earlier cannot suppress
  // the next.
  if (std::none_of(list.begin(), list.begin() + static_cast<ptrdiff_t>(collected), [&](PCCModulator m) { return present(*m); }))
    list.push_back(&def);
}

}  // namespace

bool IsExcludedController(int n) {
  return n == 0 || (n >= 5 && n <= 8) || n == 10 || n == 11 || (n >= 32 && n <= 63) || n == 65 || n == 84 ||
         (n >= 98 && n <= 101) || (n >= 120 && n <= 127);
}

void LimitGenAmount(int Gen, int& Amount) {
  if (Gen < 0 || Gen >= kNumGenerators) return;
  Amount = std::clamp<int>(Amount, GenLimits[static_cast<size_t>(Gen)].Min, GenLimits[static_cast<size_t>(Gen)].Max);
}

bool GetZoneGenValue(const RPresetLayersData* Zone, uint8_t Gen, int16_t& Value) {
  Value = 0;
  if (Gen >= kNumGenerators || Zone == nullptr) return false;
  if (Zone->Gens[Gen].IsSet) {
    Value = Zone->Gens[Gen].Value;
    return true;
  }
  // An unset range means no restriction and still reports true.
  if (Gen == kGenKeyRange || Gen == kGenVelRange) {
    Value = kFullRange;
    return true;
  }
  return false;
}

// The limit of 58 matters because the exclusion list runs on beyond it: 60 as a destination is
// kept, 48 is dropped.
int RPresetLayersData::GetCCPmods(TPCCModulatorArray& List, const RPresetLayersData* GlobalZone) const {
  // Preset zones filter by destination: the excluded numbers as generator numbers.
  Collect(this, GlobalZone, List, [](const TCCModulator& m) { return !(m.GenOp <= 58 && IsExcludedController(m.GenOp)); });
  return static_cast<int>(List.size());
}

int GetNoteModulators(const RInstGenList* Zone, TPCCModulatorArray& List, const RInstGenList* GlobalZone) {
  Collect(Zone, GlobalZone, List, [](const TCCModulator& m) { return m.Source1 == 2 || m.Source1 == 3; });
  const size_t n = List.size();
  AppendDefaultUnless(List, n, DefaultModulators[0], [](const TCCModulator& m) {
    return m.Source1 == 2 && m.GenOp == kGenInitialAttenuation && m.Curve1 == 5 && m.Source2 == 0 && m.Curve2 == 0;
  });
  // Source2 and Curve2 are not compared here, unlike for the attenuation default.
  AppendDefaultUnless(List, n, DefaultModulators[1], [](const TCCModulator& m) {
    return m.Source1 == 2 && m.GenOp == kGenInitialFilterFc && m.Curve1 == 1;
  });
  return static_cast<int>(List.size());
}

int GetControllerModulators(const RInstGenList* Zone, TPCCModulatorArray& List, const RInstGenList* GlobalZone) {
  // Source 135 is controller 7 and is dropped; sources below 128 all pass, so a velocity entry
  // stands both in this list and in the note list.
  Collect(Zone, GlobalZone, List,
          [](const TCCModulator& m) { return m.Source1 < 128 || !IsExcludedController(m.Source1 - 128); });
  const size_t n = List.size();
  for (size_t d = 2; d < DefaultModulators.size(); ++d)
    AppendDefaultUnless(List, n, DefaultModulators[d], [&](const TCCModulator& m) { return SameRouting(m, DefaultModulators[d]); });
  return static_cast<int>(List.size());
}

}  // namespace sv
