/*
 * Turns a small model of samples, instruments and presets into the bytes of a SoundFont, in the
 * standard or the packed form, and describes loaded ones as text for comparison. Build and
 * BuildPacked write the audio first and collect the sample headers with their offsets on the way,
 * then wrap both in nested chunks. InfoList and Pdta serve both forms; the tag table passed to
 * Pdta and the ready-made headers carry the differences. FindChunk and the Patch functions change
 * finished bytes, for files that the model cannot express.
 */
#include "soundfont/tests/sf2_builder.h"

#include <algorithm>
#include <cstring>
#include <numeric>
#include <stdexcept>

#include "soundfont/packed_samples.h"
#include "soundfont/sf2_riff.h"

namespace sv::test {
namespace {

// Writes the low byte first on any host and drops bits above the 16th, so 0x12345 becomes 45 23.
void P16(std::string& o, uint32_t v) {
  o.push_back(static_cast<char>(v & 0xFF));
  o.push_back(static_cast<char>((v >> 8) & 0xFF));
}
void P32(std::string& o, uint32_t v) {
  P16(o, v & 0xFFFF);
  P16(o, v >> 16);
}
// The field is always 20 bytes: shorter names are filled with zeros, and one of 20 or more is cut
// and has no terminator.
void Name20(std::string& o, const std::string& n) {
  std::string f = n.substr(0, 20);
  f.resize(20, '\0');
  o += f;
}
// Adds no pad byte, although RIFF chunks start at even offsets, so callers must pass a body of
// even size. InfoList and BuildPacked pad theirs, and the other records have even sizes.
std::string Chunk(const std::string& id, const std::string& body) {
  std::string o = id;
  P32(o, static_cast<uint32_t>(body.size()));
  return o + body;
}
std::string TagBytes(uint32_t t) {
  std::string o;
  P32(o, t);
  return o;
}
std::string List(const std::string& type, const std::string& body) { return Chunk("LIST", type + body); }

struct Tags {
  std::string form, sdta, smpl, pdta, phdr, pbag, pmod, pgen, inst, ibag, imod, igen, shdr;
};
const Tags kStd{"sfbk", "sdta", "smpl", "pdta", "phdr", "pbag", "pmod", "pgen", "inst", "ibag", "imod", "igen", "shdr"};
// Filled by position, so the order must be that of the members of Tags. TagBytes puts the low byte
// of each number first in the file.
const Tags kVx{"sfvx",
               TagBytes(0xD5E73213u),
               TagBytes(0x8965A0A0u),
               TagBytes(0x77E0FF76u),
               TagBytes(0x7839B0C0u),
               TagBytes(0x78865EE4u),
               TagBytes(0x55E0F076u),
               TagBytes(0x60AB70CEu),
               TagBytes(0x67600F3Eu),
               TagBytes(0x80AC73CEu),
               TagBytes(0x3480CF45u),
               TagBytes(0x56CC8901u),
               "Ug0E"};

std::string InfoList(const Sf2Builder& b) {
  // Written by hand because its body is two binary numbers; add() would append a terminator to it.
  std::string body = "ifil";
  P32(body, 4);
  P16(body, b.ifilMajor);
  P16(body, b.ifilMinor);
  auto add = [&](const std::string& id, std::string v) {
    // Text ends with a zero byte, and a second one follows if the size is odd: "Test" takes 4 + 1
    // + 1 = 6 bytes.
    v.push_back('\0');
    if (v.size() % 2) v.push_back('\0');
    body += Chunk(id, v);
  };
  add("INAM", "Test");
  for (const auto& [id, v] : b.info) add(id, v);
  if (b.guid) add("GUID", *b.guid);
  return List("INFO", body);
}

// Bags, generators and modulators of a zone list (plus the running indexes).
void Zones(const std::vector<BZone>& zones, std::string& bag, std::string& gen, std::string& mod, uint32_t& g,
           uint32_t& m) {
  for (const BZone& z : zones) {
    // A bag holds the indexes of its zone's first generator and modulator, so it is written before
    // they are counted. The zone ends where the next bag begins: zones of 2 and 1 generators give
    // bags 0 and 2, and the closing bag holds 3.
    P16(bag, g);
    P16(bag, m);
    for (const BGen& x : z.gens) {
      P16(gen, x.oper);
      P16(gen, x.amount);
      ++g;
    }
    for (const BMod& x : z.mods) {
      P16(mod, x.src);
      P16(mod, x.dest);
      P16(mod, static_cast<uint16_t>(x.amount));
      P16(mod, x.amtSrc);
      P16(mod, x.trans);
      ++m;
    }
  }
}

// Takes shdr as finished bytes because its records differ between the two forms, while the other
// eight tables are laid out alike.
std::string Pdta(const Sf2Builder& b, const Tags& t, const std::string& shdr) {
  std::string phdr, pbag, pmod, pgen, inst, ibag, imod, igen;
  uint32_t g = 0, m = 0, bagIndex = 0;
  for (const BPreset& p : b.presets) {
    Name20(phdr, p.name);
    P16(phdr, p.program);
    P16(phdr, p.bank);
    P16(phdr, bagIndex);
    P32(phdr, 0);
    P32(phdr, 0);
    P32(phdr, 0);
    bagIndex += static_cast<uint32_t>(p.zones.size());
    Zones(p.zones, pbag, pgen, pmod, g, m);
  }
  // The closing record is no preset: its bag index marks the end of the last preset's zones. The
  // extra bag, generator and modulator below close their lists in the same way.
  Name20(phdr, "EOP");
  P16(phdr, 255);
  P16(phdr, 255);
  P16(phdr, bagIndex);
  phdr.append(12, '\0');
  P16(pbag, g);
  P16(pbag, m);
  pgen.append(4, '\0');
  pmod.append(10, '\0');
  // Instruments index their own bag, generator and modulator chunks, so the counters start again
  // at zero.
  g = m = bagIndex = 0;
  for (const BInst& i : b.insts) {
    Name20(inst, i.name);
    P16(inst, bagIndex);
    bagIndex += static_cast<uint32_t>(i.zones.size());
    Zones(i.zones, ibag, igen, imod, g, m);
  }
  Name20(inst, "EOI");
  P16(inst, bagIndex);
  P16(ibag, g);
  P16(ibag, m);
  igen.append(4, '\0');
  imod.append(10, '\0');
  return List(t.pdta, Chunk(t.phdr, phdr) + Chunk(t.pbag, pbag) + Chunk(t.pmod, pmod) + Chunk(t.pgen, pgen) +
                          Chunk(t.inst, inst) + Chunk(t.ibag, ibag) + Chunk(t.imod, imod) + Chunk(t.igen, igen) +
                          Chunk(t.shdr, shdr));
}

std::string Riff(const std::string& form, const std::string& body) { return Chunk("RIFF", form + body); }

}  // namespace

// The frames form a rising sawtooth from -10000 that wraps within 20000: frame 38 is 9874, frame
// 39 is -9603. With 100 frames the loop runs from 10 to 90; with 20 or fewer its end is 0.
Sf2Builder Sf2Builder::Simple(int frames) {
  Sf2Builder b;
  BSample s;
  s.name = "Sine";
  for (int i = 0; i < frames; ++i) s.frames.push_back(static_cast<int16_t>((i * 523) % 20000 - 10000));
  s.loopStart = 10;
  s.loopEnd = static_cast<uint32_t>(frames > 20 ? frames - 10 : 0);
  b.samples.push_back(s);
  // Generator 43 is the key range and 53 the sample. The format wants the range first in a zone
  // and the sample, or 41 for an instrument, last.
  b.insts.push_back({"Inst", {{{Range(43, 0, 127), {53, 0}}, {}}}});
  b.presets.push_back({"Piano", 0, 0, {{{{41, 0}}, {}}}});
  return b;
}

Sf2Builder Sf2Builder::Rich() {
  Sf2Builder b = Simple(300);
  // Makes a linked stereo pair: type 4 is left, type 2 right, and each link holds the index of the
  // other.
  b.samples.push_back(b.samples[0]);
  b.samples[1].name = "Right";
  b.samples[1].type = 2;
  b.samples[1].link = 0;
  b.samples[0].type = 4;
  b.samples[0].link = 1;
  // A zone without a sample is global and must be the first one, hence the insert at the front.
  // Its values are defaults for the instrument's other zones.
  b.insts[0].zones.insert(b.insts[0].zones.begin(), BZone{{{17, 10}}, {{0x0502, 48, 960}}});
  b.insts[0].zones.push_back({{Range(43, 60, 90), {53, 1}, {34, static_cast<uint16_t>(-7000)}}, {{0x81, 6, 50, 0x0D02}}});
  b.insts.push_back({"Second", {{{{53, 0}, {54, 1}}, {}}}});
  b.presets[0].zones.push_back({{{41, 1}, {17, 20}, Range(43, 10, 20)}, {{0x82, 17, 10}}});
  // The first zone names no instrument, which makes it the global zone of this preset.
  b.presets.push_back({"Drums", 0, 128, {{{{51, 3}}, {}}, {{{41, 0}}, {}}}});
  return b;
}

std::string Sf2Builder::Build() const {
  std::string smpl, shdr;
  for (const BSample& s : samples) {
    // Positions in the standard form count frames over the whole smpl chunk, loop points included.
    // The 64 zero bytes after each sample are 32 frames, so after one of 3000 the next starts at
    // 3032.
    const uint32_t start = static_cast<uint32_t>(smpl.size() / 2);
    for (int16_t f : s.frames) P16(smpl, static_cast<uint16_t>(f));
    smpl.append(64, '\0');
    Name20(shdr, s.name);
    P32(shdr, start);
    P32(shdr, start + static_cast<uint32_t>(s.frames.size()));
    P32(shdr, start + s.loopStart);
    P32(shdr, start + s.loopEnd);
    P32(shdr, s.rate);
    shdr.push_back(static_cast<char>(s.key));
    shdr.push_back(static_cast<char>(s.correction));
    P16(shdr, s.link);
    P16(shdr, s.type);
  }
  Name20(shdr, "EOS");
  // Brings the closing record to the 46 bytes of the others: 20 for the name and 26 more.
  shdr.append(26, '\0');
  return Riff("sfbk", InfoList(*this) + List("sdta", Chunk("smpl", smpl)) + Pdta(*this, kStd, shdr));
}

std::string Sf2Builder::BuildPacked() const {
  std::string data, shdr;
  for (const BSample& s : samples) {
    std::string stored;
    // Tests whether a value is present, not whether it has content: an empty stored string still
    // replaces the encoded frames.
    if (s.stored) {
      stored = *s.stored;
    } else if (s.compressed && !s.frames.empty()) {
      if (!EncodePackedSample(s.frames.data(), static_cast<uint32_t>(s.frames.size()), s.rate, stored))
        throw std::runtime_error("encoder failed");
    } else {
      for (int16_t f : s.frames) P16(stored, static_cast<uint16_t>(f));
    }
    Name20(shdr, s.name);
    // Unlike Build, this writes a byte offset, then a length in frames, and loop points relative
    // to the sample's own start.
    P32(shdr, static_cast<uint32_t>(data.size()));
    P32(shdr, s.headerFrames.value_or(static_cast<uint32_t>(s.frames.size())));
    P32(shdr, s.loopStart);
    P32(shdr, s.loopEnd);
    P32(shdr, s.rate);
    shdr.push_back(static_cast<char>(s.key));
    shdr.push_back(static_cast<char>(s.correction));
    P16(shdr, s.link);
    P16(shdr, s.type);
    P32(shdr, (s.compressed || s.stored) ? 1 : 0);
    // The size is taken before the pad byte below, which only keeps the next sample at an even
    // offset.
    P32(shdr, static_cast<uint32_t>(stored.size()));
    data += stored;
    if (data.size() % 2) data.push_back('\0');
  }
  Name20(shdr, "EOS");
  shdr.append(34, '\0');
  return Riff("sfvx", InfoList(*this) + List(kVx.sdta, Chunk(kVx.smpl, data)) + Pdta(*this, kVx, shdr));
}

std::string DescribeModel(TSf2Riff& sf) {
  std::string d;
  auto gens = [&](const TGenSlots& g) {
    // 41 and 53 are left out because the instrument or sample they select is already given by
    // name.
    for (int i = 0; i < kNumGenerators; ++i)
      if (g[static_cast<size_t>(i)].IsSet && i != 41 && i != 53) d += " g" + std::to_string(i) + "=" + std::to_string(g[static_cast<size_t>(i)].Value);
  };
  auto mods = [&](const TCCModulatorArray& m) {
    for (const TCCModulator& x : m)
      d += " m" + std::to_string(x.Amount) + "/" + std::to_string(x.GenOp) + "/" + std::to_string(x.Source1) + "/" +
           std::to_string(x.Curve1) + "/" + std::to_string(x.Source2) + "/" + std::to_string(x.Curve2);
  };
  for (const RPresetData& p : sf.AllPresets) {
    d += "\nP " + std::to_string(p.Bank) + ":" + std::to_string(p.Preset) + " " + p.PresetName;
    for (const RPresetLayersData& z : p.Layers) {
      d += "\n z inst=" + (z.Inst ? z.Inst->InstName : std::string("-"));
      gens(z.Gens);
      mods(z.CCMods);
    }
  }
  for (const RInstData& i : sf.AllInsts) {
    d += "\nI " + i.InstName;
    for (const RInstGenList& z : i.SplitIGENs) {
      d += "\n z sample=" + (z.Sample ? z.Sample->SName : std::string("-")) + " keys=" + std::to_string(z.KeyLo) + "-" +
           std::to_string(z.KeyHi);
      gens(z.Gens);
      mods(z.CCMods);
    }
  }
  for (uint32_t i = 0; i < sf.AllSamples.size(); ++i) {
    RSampleData& s = sf.AllSamples[i];
    // Loads the audio as a side effect. The result is not needed: a sample that fails keeps a null
    // Wave and is described as "none".
    sf.GetRSampleDataWav(i);
    const int16_t* w = s.Wave.load();
    d += "\nS " + s.SName + " n=" + std::to_string(s.NumSamples) + " loop=" + std::to_string(s.Startloop) + "-" +
         std::to_string(s.Endloop) + " rate=" + std::to_string(s.SampleRate) + " key=" + std::to_string(s.OriginalKey) +
         " type=" + std::to_string(s.SampleType) + " link=" + (s.SampleLink ? s.SampleLink->SName : "-") +
         " audio=" + (w ? std::to_string(std::accumulate(w, w + s.NumSamples, 0LL)) : "none");
  }
  return d;
}

// Returns the offset of the chunk's body, after its tag and size, or npos. It tries each byte from
// 12, behind the RIFF header, instead of walking the chunks, so equal bytes in an earlier body
// would be found first.
size_t FindChunk(const std::string& file, uint32_t tag) {
  char t[4];
  std::memcpy(t, &tag, 4);
  for (size_t at = 12; at + 8 <= file.size(); ++at)
    if (std::memcmp(file.data() + at, t, 4) == 0) return at + 8;
  return std::string::npos;
}
size_t FindChunk(const std::string& file, const char* tag) {
  uint32_t t;
  std::memcpy(&t, tag, 4);
  return FindChunk(file, t);
}
void Patch16(std::string& file, size_t at, uint16_t v) {
  file[at] = static_cast<char>(v & 0xFF);
  file[at + 1] = static_cast<char>(v >> 8);
}
// Overwrites in place and never grows the file, so at must leave four bytes before the end.
void Patch32(std::string& file, size_t at, uint32_t v) {
  Patch16(file, at, v & 0xFFFF);
  Patch16(file, at + 2, static_cast<uint16_t>(v >> 16));
}

// Gives many sample headers the same audio, so the frames they claim together far exceed the
// file's size. Each added sample starts with one frame of its own.
std::string SharedFramesSoundFont(uint32_t frames, uint32_t samples) {
  Sf2Builder b = Sf2Builder::Simple(static_cast<int>(frames));
  BSample one;
  one.frames = {0};
  b.samples.resize(samples, one);
  b.insts[0].zones.clear();
  // One zone for each key up to 127, where key k plays sample k; samples beyond 128 get no zone.
  for (uint32_t k = 0; k < std::min<uint32_t>(samples, 128); ++k)
    b.insts[0].zones.push_back({{Range(43, static_cast<uint8_t>(k), static_cast<uint8_t>(k)), {53, static_cast<uint16_t>(k)}}, {}});
  std::string file = b.Build();
  const size_t shdr = FindChunk(file, "shdr");
  for (uint32_t i = 1; i < samples; ++i) {
    // In a 46-byte header the start is at 20, after the name, and the end at 24. Both are set to
    // the range of sample 0, which starts at frame 0.
    Patch32(file, shdr + 46 * i + 20, 0);
    Patch32(file, shdr + 46 * i + 24, frames);
  }
  return file;
}

}  // namespace sv::test
