/*
 * Rebuilds the preset, instrument, zone, generator and modulator tables of a SoundFont as byte
 * strings and wraps them in a RIFF list. BuildPdtaTables numbers samples and instruments first,
 * then walks presets and instruments in two passes, using running counts as the start indexes that
 * tie one table to the next. Every record stores only where its entries begin, so closing records
 * supply the last end. The tables are appended to and not cleared, so they must be empty at the
 * start.
 */
#include "soundfont/pdta_tables.h"

#include "common/codepage.h"
#include "soundfont/zone_queries.h"

namespace sv::sf2 {
namespace {

constexpr uint32_t kMaxIndex = 65535;  // bag, generator and modulator indexes are Words

void PutModulator(std::string& out, const TCCModulator& m) {
  Put16(out, EncodeModulatorOperand(m.Source1, m.Curve1));
  Put16(out, m.GenOp);
  Put16(out, static_cast<uint16_t>(m.Amount));
  Put16(out, EncodeModulatorOperand(m.Source2, m.Curve2));
  // The last word is the transform operator; 0 is the linear one.
  Put16(out, 0);
}

// One zone's generators: the two ranges first, then the other set slots in order, and the
// zone's instrument or sample last (identified by its position).
uint32_t PutGenerators(std::string& out, const TGenSlots& gens, uint16_t last, bool hasLast, uint16_t lastIndex) {
  uint32_t n = 0;
  auto put = [&](uint16_t gen, uint16_t amount) {
    Put16(out, gen);
    Put16(out, amount);
    ++n;
  };
  // SoundFont readers ignore a key range that is not first, or a velocity range preceded by
  // anything but a key range.
  for (uint16_t g : {kGenKeyRange, kGenVelRange})
    if (gens[g].IsSet) put(g, static_cast<uint16_t>(gens[g].Value));
  for (uint16_t g = 0; g < kNumGenerators; ++g)
    if (gens[g].IsSet && g != kGenKeyRange && g != kGenVelRange && g != kGenInstrument && g != kGenSampleId)
      put(g, static_cast<uint16_t>(gens[g].Value));
  // The link comes from the zone's pointer, not from its slots, which is why the loop above passes
  // over those two. Without a link the zone ends after its ordinary generators.
  if (hasLast) put(last, lastIndex);
  return n;
}

bool HasContent(const TGenSlots& gens, const TCCModulatorArray& mods) {
  if (!mods.empty()) return true;
  for (const TGenSlot& s : gens)
    if (s.IsSet) return true;
  return false;
}

// Zones of one preset or instrument; false when an index would leave the Word range.
template <typename Zone, typename LastOf>
bool PutZones(const std::vector<Zone>& zones, std::string& bag, std::string& gen, std::string& mod, uint32_t& nBag,
              uint32_t& nGen, uint32_t& nMod, uint16_t last, LastOf lastOf) {
  for (size_t z = 0; z < zones.size(); ++z) {
    const Zone& zone = zones[z];
    // Only the first zone may be dropped for being empty; later ones get a bag even when nothing
    // is set.
    if (z == 0 && !HasContent(zone.Gens, zone.CCMods)) continue;
    // The counts are tested before they are cut to Words. nBag stops one step earlier because it
    // grows below: a zone added at 65534 makes it 65535, which still fits the next header.
    if (nGen > kMaxIndex || nMod > kMaxIndex || nBag >= kMaxIndex) return false;
    Put16(bag, static_cast<uint16_t>(nGen));
    Put16(bag, static_cast<uint16_t>(nMod));
    ++nBag;
    const auto [has, index] = lastOf(zone);
    nGen += PutGenerators(gen, zone.Gens, last, has, index);
    for (const TCCModulator& m : zone.CCMods) PutModulator(mod, m);
    nMod += static_cast<uint32_t>(zone.CCMods.size());
  }
  // The closing bag or the next zone stores these counts as Words, so the end of the last zone
  // must fit too.
  return nGen <= kMaxIndex && nMod <= kMaxIndex;
}

// The closing bag marks where the last zone ends. Two zones with 3 and 4 generators give bags at 0
// and 3 and a closing 7, so the second zone's length reads as 7 - 3 = 4.
void Terminals(std::string& bag, std::string& gen, std::string& mod, uint32_t nGen, uint32_t nMod) {
  Put16(bag, static_cast<uint16_t>(nGen));
  Put16(bag, static_cast<uint16_t>(nMod));
  gen.append(kGenSize, '\0');
  mod.append(kModSize, '\0');
}

void PutName(std::string& out, const std::string& utf8) { PutName20(out, Utf8ToCp1252(utf8)); }

}  // namespace

uint32_t GetNumIGENS(RInstData& inst) {
  uint32_t total = 0;
  for (RInstGenList& zone : inst.SplitIGENs) {
    uint16_t n = 0;
    // Only set slots count; a sample known just through the zone's pointer is not included,
    // although PutGenerators writes it.
    for (const TGenSlot& s : zone.Gens) n = static_cast<uint16_t>(n + (s.IsSet ? 1 : 0));
    zone.numGens = n;
    total += n;
  }
  return total;
}

int BuildPdtaTables(TSf2Riff& sf, PdtaTables& t) {
  // This must precede the passes below, which read Indx through the zones' pointers.
  for (size_t i = 0; i < sf.AllSamples.size(); ++i) sf.AllSamples[i].Indx = static_cast<uint16_t>(i);
  for (size_t i = 0; i < sf.AllInsts.size(); ++i) sf.AllInsts[i].Indx = static_cast<uint16_t>(i);

  uint32_t nBag = 0, nGen = 0, nMod = 0;
  for (const RPresetData& p : sf.AllPresets) {
    PutName(t.phdr, p.PresetName);
    Put16(t.phdr, p.Preset);
    Put16(t.phdr, p.Bank);
    // The preset's first bag; its zones end where the next header's begin.
    Put16(t.phdr, static_cast<uint16_t>(nBag));
    // Three unused 32-bit fields: library, genre and morphology.
    t.phdr.append(12, '\0');
    const bool ok = PutZones(p.Layers, t.pbag, t.pgen, t.pmod, nBag, nGen, nMod, kGenInstrument,
                             [](const RPresetLayersData& z) {
                               return std::pair<bool, uint16_t>(z.Inst != nullptr, z.Inst ? z.Inst->Indx : 0);
                             });
    // Records already appended stay in t, so a failed result is not a usable set of tables.
    if (!ok) return kPresetTablesFailed;
  }
  PutName(t.phdr, "EOD");
  Put16(t.phdr, 255);
  Put16(t.phdr, 255);
  Put16(t.phdr, static_cast<uint16_t>(nBag));
  t.phdr.append(12, '\0');
  Terminals(t.pbag, t.pgen, t.pmod, nGen, nMod);

  // Instrument tables index their own bags, generators and modulators, so counting restarts at 0.
  nBag = nGen = nMod = 0;
  for (const RInstData& inst : sf.AllInsts) {
    PutName(t.inst, inst.InstName);
    Put16(t.inst, static_cast<uint16_t>(nBag));
    const bool ok = PutZones(inst.SplitIGENs, t.ibag, t.igen, t.imod, nBag, nGen, nMod, kGenSampleId,
                             [](const RInstGenList& z) {
                               return std::pair<bool, uint16_t>(z.Sample != nullptr, z.Sample ? z.Sample->Indx : 0);
                             });
    if (!ok) return kInstrumentTablesFailed;
  }
  PutName(t.inst, "EOI");
  Put16(t.inst, static_cast<uint16_t>(nBag));
  Terminals(t.ibag, t.igen, t.imod, nGen, nMod);
  return 0;
}

void AppendChunk(std::string& out, uint32_t id, const std::string& body) {
  Put32(out, id);
  // The size leaves out the padding: a 5-byte body is stored as size 5 but takes 6 bytes.
  Put32(out, static_cast<uint32_t>(body.size()));
  out += body;
  if (body.size() % 2) out.push_back('\0');
}

void AppendInfoString(std::string& out, uint32_t id, const std::string& utf8) {
  if (utf8.empty()) return;
  std::string bytes = Utf8ToCp1252(utf8);
  bytes.push_back('\0');
  // "ab" becomes 3 bytes with its zero and then 4, while "abc" is already even at 4. Here the
  // second zero is part of the stated size.
  if (bytes.size() % 2) bytes.push_back('\0');
  AppendChunk(out, id, bytes);
}

std::string PdtaList(const FormTags& tags, const PdtaTables& t, const std::string& shdr) {
  std::string body;
  // The list type belongs to the body, so its four bytes count in the LIST size.
  Put32(body, tags.pdta);
  const std::pair<uint32_t, const std::string*> chunks[] = {
      {tags.phdr, &t.phdr}, {tags.pbag, &t.pbag}, {tags.pmod, &t.pmod}, {tags.pgen, &t.pgen}, {tags.inst, &t.inst},
      {tags.ibag, &t.ibag}, {tags.imod, &t.imod}, {tags.igen, &t.igen}, {tags.shdr, &shdr}};
  for (const auto& [id, bytes] : chunks) AppendChunk(body, id, *bytes);
  std::string out;
  AppendChunk(out, kLIST, body);
  return out;
}

}  // namespace sv::sf2
