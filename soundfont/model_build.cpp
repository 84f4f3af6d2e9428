// Building the model from the raw pdta tables: samples, instruments, presets and their
// modulators. Bad records are repaired or dropped; every index from the file is checked.
#include <algorithm>
#include <charconv>
#include <cmath>

#include "common/codepage.h"
#include "common/debug_out.h"
#include "common/rounding.h"
#include "soundfont/sf2_file_format.h"
#include "soundfont/sf2_riff.h"

namespace sv {

using namespace sf2;

// Turns the raw header, bag, generator and modulator tables into linked objects, in a fixed order:
// the sample table first, then instruments, whose zones point into AllSamples, then preset zones,
// which point into AllInsts. These links are plain addresses of vector elements, so each target
// vector must have its final size before the next stage runs. Both zone builders take their record
// ranges from a BagWalk, fill slots through FillGenerators and read modulators through
// ZoneModulators. GenLimits is indexed by generator number; its bounds limit rounded amounts, and
// its defaults tell which preset amounts need no slot.
const std::array<TGenLimit, kNumGenerators> GenLimits = {{
    {-32768, 32767, 0},     {-32768, 32767, 0},   {-32768, 32767, 0},     {-32768, 32767, 0},
    {0, 32767, 0},          {-1200, 1200, 0},     {-1200, 1200, 0},       {-1200, 1200, 0},
    {1500, 13508, 13508},   {0, 960, 0},          {-7200, 7200, 0},       {-7200, 7200, 0},
    {-32768, 32767, 0},     {-960, 960, 0},       {-960, 960, 0},         {0, 1000, 0},
    {0, 1000, 0},           {-500, 500, 0},       {0, 0, 0},              {0, 0, 0},
    {0, 1, 0},              {-12000, 5000, -12000}, {-16000, 4500, 0},    {-12000, 5000, -12000},
    {-16000, 4500, 0},      {-12000, 5000, -12000}, {-12000, 8000, -12000}, {-12000, 5000, -12000},
    {-12000, 8000, -12000}, {0, 1000, 0},         {-12000, 8000, -12000}, {-1200, 1200, 0},
    {-1200, 1200, 0},       {-12000, 5000, -12000}, {-12000, 8000, -12000}, {-12000, 5000, -12000},
    {-12000, 8000, -12000}, {0, 1440, 0},         {-12000, 8000, -12000}, {-1200, 1200, 0},
    {-1200, 1200, 0},       {0, 0, 0},            {0, 0, 0},              {0, 127, kFullRange},
    {0, 127, kFullRange},   {-32768, 32767, 0},   {0, 127, 0},            {0, 127, 0},
    {-960, 1440, 0},        {0, 0, 0},            {-32768, 32767, 0},     {-120, 120, 0},
    {-99, 99, 0},           {0, 0, 0},            {0, 10, 0},             {0, 0, 0},
    {0, 1200, 100},         {0, 127, 0},          {0, 127, -1},
}};

// Packs the three properties into 0..15: type in bits 2 and 3, polarity in bit 1, direction in bit
// 0. Type 3 with polarity 1 and direction 0 gives 12 + 2 = 14. A type outside 0..3 becomes curve
// 0, whatever its other bits say.
uint8_t ModulatorCurveNumber(int type, int direction, int polarity) {
  if (type < 0 || type > 3) return 0;
  return static_cast<uint8_t>(4 * type + 2 * (polarity & 1) + (direction & 1));
}

// The low byte goes to Source whole, including bit 7, which marks a MIDI controller in the
// SoundFont format. For 0x0502 the result is Source 2 and, from type 1, direction 1 and polarity
// 0, Curve 5.
void DecodeModulatorOperand(uint16_t op, uint8_t& Source, uint8_t& Curve) {
  Source = static_cast<uint8_t>(op & 0xFF);
  Curve = ModulatorCurveNumber(op >> 10, (op >> 8) & 1, (op >> 9) & 1);
}

// Leaves the three outputs untouched when Curve is outside 0..15, so a caller must set them
// beforehand.
void ModulatorCurveDetails(int Curve, int& CurveType, int& Direction, int& Polarity) {
  if (Curve < 0 || Curve > 15) return;
  CurveType = Curve / 4;
  Direction = Curve & 1;
  Polarity = (Curve >> 1) & 1;
}

// Reverses DecodeModulatorOperand for types 0..3: Source 2 with Curve 5 gives 0x0502 again. A
// higher type was already lost in decoding and does not come back.
uint16_t EncodeModulatorOperand(uint8_t Source, uint8_t Curve) {
  int type = 0, direction = 0, polarity = 0;
  ModulatorCurveDetails(Curve, type, direction, polarity);
  return static_cast<uint16_t>(type << 10 | polarity << 9 | direction << 8 | Source);
}

// The caller must supply 20 readable bytes. A name that fills all 20 needs no terminator;
// otherwise the first zero byte ends it.
std::string ZoneNameFromBytes(const uint8_t* bytes20) {
  const auto* begin = reinterpret_cast<const char*>(bytes20);
  const auto* end = std::find(begin, begin + 20, '\0');
  return Cp1252ToUtf8(std::string_view(begin, static_cast<size_t>(end - begin)));
}

namespace {

// The limit counts distinct modulators: a repeat first removes its earlier copy, so it still finds
// room in a full list.
constexpr size_t kMaxZoneModulators = 101;

bool IsRomSample(uint16_t type) { return type >= 0x8001; }

// Time and frequency generators are kept at three significant digits of their physical value,
// so that the engine's conversions see the values that editors display.
bool IsRoundedGenerator(unsigned gen) {
  // The gaps at 29, 31, 32 and 37 are deliberate in effect: these are sustain levels and key
  // scalings, not times or frequencies.
  return gen == 8 || (gen >= 21 && gen <= 28) || gen == 30 || (gen >= 33 && gen <= 36) || gen == 38;
}

// Converts cents to the physical value, rounds that, and converts back. With a factor of 1, amount
// 10 is 1.0058, rounds to 1.01 and returns as 17, while amount 5 is 1.0029, rounds to 1.00 and
// returns as 0.
int16_t RoundedGeneratorAmount(unsigned gen, int amount) {
  const TGenLimit& lim = GenLimits[gen];
  if (amount < lim.Min) return lim.Min;
  if (amount > lim.Max) return lim.Max;
  const double kCent = 1.000577789;
  // Filter cutoff and the two LFO frequencies count cents from 8.176 Hz; the other rounded
  // generators are times counted from one second.
  const double f = (gen == 8 || gen == 22 || gen == 24) ? 8.176 : 1.0;
  // Three significant digits as "%.2e" gives them, whatever the user's decimal separator.
  char text[32];
  const auto written = std::to_chars(text, text + sizeof text, f * std::pow(kCent, amount), std::chars_format::scientific, 2);
  double x = 0;
  if (written.ec == std::errc()) std::from_chars(text, written.ptr, x);
  // A zero here means that the text conversion gave no value; its logarithm would be infinite, so
  // the amount stays unrounded.
  if (x == 0) return static_cast<int16_t>(amount);
  const int rounded = RoundHalfEven(std::log(x / f) / std::log(kCent));
  // Rounding can carry a value near a bound past it, hence the second limit.
  return static_cast<int16_t>(std::clamp<int>(rounded, lim.Min, lim.Max));
}

// The generator or modulator records of one bag: [first, first + count), never reaching the
// terminal record and never past the table.
struct RecordRange {
  uint32_t first = 0, count = 0;
};

// A bag stores only where its records start, so the count comes from the start stored in the next
// bag. Field 0 selects the generator index, field 1 the modulator index. With starts 10 and 14 and
// a table of 13 records, the terminal record is number 12, so the count shrinks from 4 to 2.
RecordRange BagRange(const std::vector<uint8_t>& bags, uint32_t nBags, uint32_t bag, int field, uint32_t nRecords) {
  // The last bag only closes the one before it and has no range of its own. The zero test must
  // come first because nBags is unsigned and would wrap.
  if (nBags == 0 || bag >= nBags - 1) return {};
  const uint8_t* b0 = Record(bags, bag, kBagSize);
  const uint8_t* b1 = Record(bags, bag + 1, kBagSize);
  if (b0 == nullptr || b1 == nullptr) return {};
  const uint32_t first = Get16(b0 + 2 * field);
  const int diff = static_cast<int>(Get16(b1 + 2 * field)) - static_cast<int>(first);
  if (diff <= 0 || diff >= 65535) return {first, 0};
  const uint32_t last = nRecords == 0 ? 0 : nRecords - 1;  // the terminal record is not a zone's
  const uint32_t count = first >= last ? 0 : std::min<uint32_t>(static_cast<uint32_t>(diff), last - first);
  return {first, count};
}

// The records of the bags of one table, walked in bag order. A bag whose records start below the
// end of an earlier bag's would read them again (only a damaged file does that); it gets none,
// so that building never does more work than the file has records.
class BagWalk {
 public:
  BagWalk(const std::vector<uint8_t>& bags, uint32_t nBags, uint32_t nGens) : bags_(bags), nBags_(nBags), nGens_(nGens) {}
  // Looks without moving the floor, so that the same bag can still be read through Gens
  // afterwards.
  RecordRange PeekGens(uint32_t bag) const { return Clip(BagRange(bags_, nBags_, bag, 0, nGens_), genFloor_); }
  RecordRange Gens(uint32_t bag) { return Take(BagRange(bags_, nBags_, bag, 0, nGens_), genFloor_); }
  // No modulator count is applied here; ZoneModulators cuts the range to its table.
  RecordRange Mods(uint32_t bag) { return Take(BagRange(bags_, nBags_, bag, 1, UINT32_MAX), modFloor_); }
  uint32_t bagFloor = 0;  // first bag not yet given to a zone

 private:
  static RecordRange Clip(RecordRange r, uint32_t floor) { return r.first < floor ? RecordRange{r.first, 0} : r; }
  static RecordRange Take(RecordRange r, uint32_t& floor) {
    r = Clip(r, floor);
    // An empty range must not touch the floor: after records 5..9 the floor is 10, and a clipped
    // bag starting at 8 would otherwise pull it back to 8.
    if (r.count > 0) floor = r.first + r.count;
    return r;
  }
  // Held by reference, so the bag table must outlive the walk and stay unchanged meanwhile.
  const std::vector<uint8_t>& bags_;
  uint32_t nBags_, nGens_;
  // Separate floors, since generator and modulator indices refer to different tables.
  uint32_t genFloor_ = 0, modFloor_ = 0;
};

bool ListHasGenerator(const std::vector<uint8_t>& gens, RecordRange r, uint16_t gen) {
  for (uint32_t j = 0; j < r.count; ++j) {
    const uint8_t* g = Record(gens, r.first + j, kGenSize);
    if (g != nullptr && Get16(g) == gen) return true;
  }
  return false;
}

// Fills a zone's slots from its generator list; filter(gen, amount) may change the amount and
// answers whether the generator is kept. Answers the number of distinct generators stored
// (dropped and overwritten ones do not count).
template <typename Filter>
uint16_t FillGenerators(const std::vector<uint8_t>& table, RecordRange r, TGenSlots& slots, Filter filter) {
  unsigned dropped = 0;
  for (uint32_t j = 0; j < r.count; ++j) {
    const uint8_t* g = Record(table, r.first + j, kGenSize);
    const uint16_t gen = Get16(g);
    auto amount = static_cast<int16_t>(Get16(g + 2));
    // The range test has to run before the filter, because filters index GenLimits with gen.
    if (gen >= kNumGenerators || !filter(gen, amount)) {
      ++dropped;
      continue;
    }
    // The later record wins, and the overwritten one is counted as dropped: five records with one
    // unknown and one repeated generator answer 3.
    if (slots[gen].IsSet) ++dropped;
    slots[gen] = {true, amount};
  }
  return static_cast<uint16_t>(r.count - dropped);
}

// Modulators of one zone: linked and out-of-range destinations skipped, a repeated
// (source, destination, amount source) replaces the earlier one at the end of the list.
TCCModulatorArray ZoneModulators(const std::vector<uint8_t>& mods, uint32_t nMods, uint32_t first, uint32_t count) {
  struct Raw {
    uint16_t src, dest, amtSrc;
    int16_t amount;
  };
  std::vector<Raw> kept;
  // The sum is made in 64 bits so that it cannot wrap, and the terminal record is left out: with
  // nMods 3 only records 0 and 1 are read.
  const uint32_t end = std::min<uint64_t>(static_cast<uint64_t>(first) + count, nMods == 0 ? 0 : nMods - 1);
  for (uint32_t j = first; j < end; ++j) {
    const uint8_t* m = Record(mods, j, kModSize);
    if (m == nullptr) break;
    const Raw r{Get16(m), Get16(m + 2), Get16(m + 6), static_cast<int16_t>(Get16(m + 4))};
    // A linked destination has its top bit set, so this one comparison rejects it too.
    if (r.dest >= kNumGenerators) continue;
    std::erase_if(kept, [&](const Raw& k) { return k.src == r.src && k.dest == r.dest && k.amtSrc == r.amtSrc; });
    if (kept.size() < kMaxZoneModulators) kept.push_back(r);
  }
  TCCModulatorArray out(kept.size());
  for (size_t i = 0; i < kept.size(); ++i) {
    TCCModulator& cm = out[i];
    cm.GenOp = static_cast<uint8_t>(kept[i].dest & 0xFF);
    cm.Amount = kept[i].amount;
    DecodeModulatorOperand(kept[i].src, cm.Source1, cm.Curve1);
    DecodeModulatorOperand(kept[i].amtSrc, cm.Source2, cm.Curve2);
    // A velocity-to-cutoff modulator scaled by velocity again would count velocity twice.
    if (cm.Amount > 0 && cm.Source1 == 2 && cm.Curve1 == 1 && cm.GenOp == 8 && cm.Source2 == 2 && cm.Curve2 == 13) {
      // Source 0 stands for no controller, which leaves the amount unscaled by a second source.
      // The curves tested above are 1, linear and falling, and 13, which is type 3 (a switch) and
      // falling.
      cm.Source2 = 0;
      cm.Curve2 = 0;
    }
  }
  return out;
}

}  // namespace

void TSf2Riff::BuildPresets() {
  if (numSmpls > 0) {
    if (IsVXFile)
      BuildPackedSampleTable();
    else
      BuildSampleTable();
  }
  BuildInstruments();
  BuildPresetZones();
}

// Header positions are absolute frame numbers in the sample data; they become a byte offset in the
// file, a length, and loop points relative to the sample's start.
void TSf2Riff::BuildSampleTable() {
  std::vector<RSampleData> samples(static_cast<size_t>(numSmpls));
  // Partner numbers are set aside until all samples are in place, as LinkStereoSamples needs their
  // addresses.
  std::vector<uint16_t> links(samples.size());
  const uint32_t frames = SampleDataSize / 2;  // what the smpl chunk really holds
  for (uint32_t i = 0; i < samples.size(); ++i) {
    const uint8_t* r = Record(SHDR, i, kShdrSize);
    RSampleData& s = samples[i];
    s.Indx = static_cast<uint16_t>(i);
    const uint32_t start = Get32(r + 20), end = Get32(r + 24), sl = Get32(r + 28), el = Get32(r + 32);
    s.SampleType = Get16(r + 44);
    s.NumSamples = end < start ? 0 : end - start;
    // ROM samples have no data in this file, so they keep their type and stated length but get no
    // file position.
    if (IsRomSample(s.SampleType)) continue;
    if (start >= frames) {
      s.NumSamples = 0;
    } else {
      // A sample that runs past the data is shortened: start 900 and end 1100 with 1000 frames
      // leaves 100.
      s.NumSamples = std::min(s.NumSamples, frames - start);
      s.FileOfs = s.FileOfs0 = SampleFPos + 2ull * start;
    }
    const uint32_t realEnd = start + s.NumSamples;
    // Loop points outside the shortened sample are not taken over. With start 1000, a loop from
    // 1200 to 1800 is stored as 200 to 800.
    if (!(sl < start || sl > realEnd || el <= start || el > realEnd)) {
      s.Startloop = sl - start;
      s.Endloop = el - start;
      if (s.Startloop > s.Endloop) s.Startloop = s.Endloop = 0;
    }
    s.SampleRate = Get32(r + 36);
    s.OriginalKey = r[40];
    s.Correction = static_cast<int8_t>(r[41]);
    links[i] = Get16(r + 42);
    s.SName = ZoneNameFromBytes(r);
  }
  AllSamples = std::move(samples);
  LinkStereoSamples(links);
}

// Unlike in BuildSampleTable, the header gives a byte offset and a length, and its loop points are
// already relative to the sample.
void TSf2Riff::BuildPackedSampleTable() {
  std::vector<RSampleData> samples(static_cast<size_t>(numSmpls));
  std::vector<uint16_t> links(samples.size());
  const uint64_t fileSize = audiofileS.Size();
  for (uint32_t i = 0; i < samples.size(); ++i) {
    const uint8_t* r = Record(SHDRVX, i, kShdrVxSize);
    RSampleData& s = samples[i];
    s.Indx = static_cast<uint16_t>(i);
    s.NumSamples = Get32(r + 24);
    s.FileOfs = s.FileOfs0 = static_cast<uint64_t>(SampleFPos) + Get32(r + 20);
    s.Startloop = Get32(r + 28);
    s.Endloop = Get32(r + 32);
    // Loop points are taken as stored, but never beyond the sample.
    if (s.Startloop > s.NumSamples || s.Endloop > s.NumSamples) s.Startloop = s.Endloop = 0;
    s.SampleRate = Get32(r + 36);
    s.OriginalKey = r[40];
    s.Correction = static_cast<int8_t>(r[41]);
    links[i] = Get16(r + 42);
    s.SampleType = Get16(r + 44);
    s.NData = Get32(r + 46);
    s.VXSize = Get32(r + 50);
    // The stored data must lie in the file.
    if (s.FileOfs0 >= fileSize)
      s.VXSize = 0;
    else
      s.VXSize = static_cast<uint32_t>(std::min<uint64_t>(s.VXSize, fileSize - s.FileOfs0));
    s.SName = ZoneNameFromBytes(r);
  }
  AllSamples = std::move(samples);
  LinkStereoSamples(links);
}

// Must run after AllSamples holds its final elements, since it stores their addresses; links needs
// one entry per sample.
void TSf2Riff::LinkStereoSamples(const std::vector<uint16_t>& links) {
  for (size_t i = 0; i < AllSamples.size(); ++i) {
    RSampleData& s = AllSamples[i];
    if (links[i] >= AllSamples.size()) {
      // Types 2 and 4 are the right and left halves of a stereo pair; without a valid partner the
      // sample is treated as mono, type 1.
      if (s.SampleType == 2 || s.SampleType == 4) s.SampleType = 1;
      continue;
    }
    s.SampleLink = &AllSamples[links[i]];
  }
}

void TSf2Riff::BuildInstruments() {
  AllInsts = std::vector<RInstData>(static_cast<size_t>(numInsts));
  BagWalk walk(IBAG, nIBAG, nIGEN);
  for (uint32_t i = 0; i < AllInsts.size(); ++i) {
    RInstData& inst = AllInsts[i];
    const uint8_t* r = Record(INST, i, kInstSize);
    const uint8_t* next = Record(INST, i + 1, kInstSize);
    inst.Indx = static_cast<uint16_t>(i);
    inst.InstName = ZoneNameFromBytes(r);
    const uint32_t b = Get16(r + 20);
    const int bags = static_cast<int>(Get16(next + 20)) - static_cast<int>(b);
    // An instrument without bags still gets one empty split, the global slot.
    if (bags == 0) {
      inst.numSplits = 1;
      inst.SplitIGENs.resize(1);
      continue;
    }
    // Zones exist only for bags that the bag table holds, including the next bag of the last one.
    if (bags < 0 || nIBAG == 0 || b >= nIBAG - 1 || b < walk.bagFloor) continue;
    // Zones are cut to the bags that exist: with nIBAG 10, b 7 and 5 bags, 2 zones remain.
    const uint32_t zones = std::min<uint32_t>(static_cast<uint32_t>(bags), nIBAG - 1 - b);
    walk.bagFloor = b + zones;
    // A first zone without a sample generator is the global zone. Slot 0 is reserved for it either
    // way, so three ordinary zones without a global one occupy slots 1..3 of four.
    const bool global = !ListHasGenerator(IGEN, walk.PeekGens(b), kGenSampleId);
    const uint32_t offset = global ? 0 : 1;
    inst.SplitIGENs.resize(zones + offset);
    inst.numSplits = static_cast<uint16_t>(inst.SplitIGENs.size());
    for (uint32_t z = 0; z < zones; ++z) {
      RInstGenList& zone = inst.SplitIGENs[z + offset];
      const uint32_t bag = b + z;
      const RecordRange gens = walk.Gens(bag);
      zone.numGens = FillGenerators(IGEN, gens, zone.Gens, [&](uint16_t gen, int16_t& amount) {
        // A zero loop offset changes nothing, so it takes no slot.
        if ((gen == 2 || gen == 3 || gen == 45 || gen == 50) && amount == 0) return false;
        if (gen == kGenKeyRange || gen == kGenVelRange) {
          // The low byte is the lower limit and the high byte the upper: 0x7F24 means 36..127.
          const auto lo = static_cast<uint8_t>(amount & 0xFF);
          const auto hi = std::min<uint8_t>(static_cast<uint8_t>((amount >> 8) & 0xFF), 127);
          if (gen == kGenKeyRange) {
            zone.KeyLo = lo;
            zone.KeyHi = hi;
          }
          amount = static_cast<int16_t>(lo | hi << 8);
          // The full range restricts nothing and gets no slot, but KeyLo and KeyHi have been set
          // by then.
          return !(lo == 0 && hi == 127);
        }
        if (gen == kGenSampleId) {
          const auto index = static_cast<uint16_t>(amount);
          // Rejecting a bad index leaves the slot and zone.Sample as they were.
          if (index >= AllSamples.size()) return false;
          zone.Sample = &AllSamples[index];
        } else if (IsRoundedGenerator(gen)) {
          amount = RoundedGeneratorAmount(gen, amount);
        }
        return true;
      });
      const RecordRange mods = walk.Mods(bag);
      if (mods.count > 0 && mods.first < nIMOD) zone.CCMods = ZoneModulators(IMOD, nIMOD, mods.first, mods.count);
      zone.numMods = static_cast<uint16_t>(zone.CCMods.size());
    }
  }
}

void TSf2Riff::BuildPresetZones() {
  AllPresets = std::vector<RPresetData>(static_cast<size_t>(numPresets));
  BagWalk walk(PBAG, nPBAG, nPGEN);
  for (uint32_t p = 0; p < AllPresets.size(); ++p) {
    RPresetData& pd = AllPresets[p];
    const uint8_t* r = Record(PHDR, p, kPhdrSize);
    const uint8_t* next = Record(PHDR, p + 1, kPhdrSize);
    pd.Sf2 = this;
    pd.PresetName = ZoneNameFromBytes(r);
    pd.Preset = static_cast<uint8_t>(Get16(r + 20) & 0xFF);
    const uint16_t bank = Get16(r + 22);
    // Banks of 256 and above are taken as a bank MSB shifted left by seven bits: 16256 becomes
    // 127.
    pd.Bank = static_cast<uint8_t>(bank < 256 ? bank : bank >> 7);
    const uint32_t b = Get16(r + 24);
    const int bags = static_cast<int>(Get16(next + 24)) - static_cast<int>(b);
    // Unlike an instrument, a preset without bags gets no layers at all.
    if (bags == 0) continue;
    if (bags < 0 || nPBAG == 0 || b + static_cast<uint32_t>(bags) > nPBAG - 1) {
      // The bag table ends here: the presets after this one have nothing to build from.
      DebugOutFmt("TSf2Riff: preset %u reaches past the bag table", p);
      // The failing preset itself stays, named but without layers, and numPresets follows the
      // shortened vector.
      AllPresets.resize(p + 1);
      numPresets = static_cast<int32_t>(AllPresets.size());
      break;
    }
    // Same layout as for instruments, except that the missing instrument generator marks the
    // global zone.
    const bool global = !ListHasGenerator(PGEN, walk.PeekGens(b), kGenInstrument);
    const uint32_t offset = global ? 0 : 1;
    pd.Layers.resize(static_cast<uint32_t>(bags) + offset);
    pd.numLayers = static_cast<uint16_t>(pd.Layers.size());
    for (uint32_t z = 0; z < static_cast<uint32_t>(bags); ++z) {
      RPresetLayersData& zone = pd.Layers[z + offset];
      const uint32_t bag = b + z;
      const RecordRange gens = walk.Gens(bag);
      zone.numGens = FillGenerators(PGEN, gens, zone.Gens, [](uint16_t gen, int16_t amount) {
        // Amounts equal to the default need no slot. The instrument generator is exempt because
        // index 0, a valid instrument, equals its default.
        return gen == kGenInstrument || amount != GenLimits[gen].Def;
      });
      const RecordRange mods = walk.Mods(bag);
      if (mods.count > 0) {
        if (mods.first >= nPMOD)
          DebugOut("nPMOD too small");
        else
          zone.CCMods = ZoneModulators(PMOD, nPMOD, mods.first, mods.count);
      }
      zone.numMods = static_cast<uint16_t>(zone.CCMods.size());
      const TGenSlot& instSlot = zone.Gens[kGenInstrument];
      const auto index = static_cast<uint16_t>(instSlot.Value);
      // Inst is null for a global zone and for an index past the instruments, so users of a layer
      // must expect null.
      zone.Inst = (instSlot.IsSet && index < AllInsts.size()) ? &AllInsts[index] : nullptr;
    }
  }
}

}  // namespace sv
