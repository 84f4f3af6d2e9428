#include "soundfont/sfvx_writer.h"

#include <cstdio>

#include "common/atomic_file.h"
#include "common/codepage.h"
#include "common/debug_out.h"
#include "soundfont/packed_samples.h"
#include "soundfont/pdta_tables.h"

namespace sv {

using namespace sf2;

namespace {
constexpr int kEncoderFailed = 30;
constexpr int kSampleNotLoaded = 31;
constexpr uint64_t k4GiB = 1ull << 32;
constexpr const char* kTooLarge = "the packed file would reach 4 GiB";
}  // namespace

std::string GuidFromContent(TSf2Riff& sf) {
  // Two FNV-1a streams over everything that makes the sound: the preset and instrument tables as
  // the packed file stores them (names, banks, programs, zones with their generators and
  // modulators), and every sample's header fields and frames. Only the content counts, never where
  // it lay in the source file, so the same SoundFont packs to the same identity (and cache file).
  uint64_t h1 = 1469598103934665603ull, h2 = 0x84222325cbf29ce4ull;
  auto mix = [&](const void* data, size_t n) {
    const auto* p = static_cast<const uint8_t*>(data);
    for (size_t i = 0; i < n; ++i) {
      h1 = (h1 ^ p[i]) * 1099511628211ull;
      h2 = (h2 ^ p[i]) * 0x100000001b3ull + 0x9E3779B97F4A7C15ull;
    }
  };
  PdtaTables tables;
  // This also numbers the samples, which the links below name. Tables that cannot be built are
  // taken as far as they go: such a SoundFont is not packed anyway.
  BuildPdtaTables(sf, tables);
  for (const std::string* t : {&tables.phdr, &tables.pbag, &tables.pmod, &tables.pgen, &tables.inst, &tables.ibag,
                               &tables.imod, &tables.igen})
    mix(t->data(), t->size());
  for (uint32_t i = 0; i < sf.AllSamples.size(); ++i) {
    RSampleData& s = sf.AllSamples[i];
    mix(s.SName.data(), s.SName.size());
    std::string fields;  // little-endian, as in the file
    for (uint32_t v : {s.NumSamples, s.Startloop, s.Endloop, s.SampleRate}) Put32(fields, v);
    fields.push_back(static_cast<char>(s.OriginalKey));
    fields.push_back(static_cast<char>(s.Correction));
    Put16(fields, s.SampleLink ? s.SampleLink->Indx : 0);
    Put16(fields, s.SampleType);
    mix(fields.data(), fields.size());
    if (sf.GetRSampleDataWav(i)) mix(s.Wave.load(), 2ull * s.NumSamples);
  }
  char text[40];
  std::snprintf(text, sizeof text, "{%08X-%04X-%04X-%04X-%012llX}", static_cast<unsigned>(h1 >> 32),
                static_cast<unsigned>((h1 >> 16) & 0xFFFF), static_cast<unsigned>(h1 & 0xFFFF),
                static_cast<unsigned>(h2 >> 48), static_cast<unsigned long long>(h2 & 0xFFFFFFFFFFFFull));
  return text;
}

int WritePackedSoundFont(TSf2Riff& sf, const std::string& target, const std::string& guid, std::string* reason) {
  auto fail = [&](int code, const std::string& why) {
    DebugOut("sfvx: " + why);
    if (reason) *reason = why;
    return code;
  };
  if (sf.AllSamples.empty()) return fail(2, "the SoundFont holds no samples");
  // The encoded data of every sample, in sample order.
  std::string data, shdr;
  for (uint32_t i = 0; i < sf.AllSamples.size(); ++i) {
    RSampleData& s = sf.AllSamples[i];
    s.Indx = static_cast<uint16_t>(i);
    std::string stored;
    // ROM samples have no audio in the file; any other sample's audio must load.
    const bool audio = s.NumSamples > 0 && s.SampleType < 0x8001;
    const bool frames = audio && sf.GetRSampleDataWav(i);
    if (audio && !frames) return fail(kSampleNotLoaded, "the audio of sample " + std::to_string(i) + " cannot be loaded");
    if (frames && !EncodePackedSample(s.Wave.load(), s.NumSamples, s.SampleRate, stored))
      return fail(kEncoderFailed, "sample " + std::to_string(i) + " cannot be encoded");
    if (data.size() + stored.size() >= k4GiB) return fail(21, kTooLarge);
    PutName20(shdr, Utf8ToCp1252(s.SName));
    Put32(shdr, static_cast<uint32_t>(data.size()));
    Put32(shdr, frames ? s.NumSamples : 0);
    Put32(shdr, s.Startloop);
    Put32(shdr, s.Endloop);
    Put32(shdr, s.SampleRate);
    shdr.push_back(static_cast<char>(s.OriginalKey));
    shdr.push_back(static_cast<char>(s.Correction));
    Put16(shdr, s.SampleLink ? s.SampleLink->Indx : 0);
    Put16(shdr, s.SampleType);
    Put32(shdr, stored.empty() ? 0 : 1);
    Put32(shdr, static_cast<uint32_t>(stored.size()));
    data += stored;
    if (data.size() % 2) data.push_back('\0');
  }
  PutName20(shdr, "EOS");
  shdr.append(kShdrVxSize - 20, '\0');

  PdtaTables tables;
  if (const int r = BuildPdtaTables(sf, tables); r != 0)
    return fail(r, r == kPresetTablesFailed ? "the preset tables cannot be built" : "the instrument tables cannot be built");

  std::string info;
  Put32(info, kINFO);
  std::string version;
  Put16(version, sf.ifil.wMajor != 0 ? sf.ifil.wMajor : 2);
  Put16(version, sf.ifil.wMajor != 0 ? sf.ifil.wMinor : 1);
  AppendChunk(info, kIfil, version);
  const std::pair<const char*, const std::string*> strings[] = {
      {"INAM", &sf.INAM}, {"isng", &sf.ISNG}, {"IPRD", &sf.IPRD}, {"ISFT", &sf.ISFT}, {"ICOP", &sf.ICOP},
      {"irom", &sf.IROM}, {"ICRD", &sf.ICRD}, {"IENG", &sf.IENG}, {"ICMT", &sf.ICMT}};
  for (const auto& [id, value] : strings) AppendInfoString(info, TagOf(id), *value);
  // The identity is stored as is: it names the cache file, so it must stay byte-exact.
  std::string g = guid;
  g.push_back('\0');
  if (g.size() % 2) g.push_back('\0');
  AppendChunk(info, Tag("GUID"), g);

  std::string body;
  Put32(body, kVxTags.form);
  AppendChunk(body, kLIST, info);
  std::string sdta;
  Put32(sdta, kVxTags.sdta);
  AppendChunk(sdta, kVxTags.smpl, data);
  AppendChunk(body, kLIST, sdta);
  body += PdtaList(kVxTags, tables, shdr);
  if (body.size() >= k4GiB) return fail(21, kTooLarge);
  std::string file;
  AppendChunk(file, kRIFF, body);

  AtomicFileWriter out(target);
  if (!out.Open() || !out.Write(file)) return fail(1, out.Reason());
  return out.Commit() ? 0 : fail(17, out.Reason());
}

}  // namespace sv
