// Writing a loaded SoundFont (of either form) as a standard SoundFont 2 file. The file goes to a
// temporary file in the target's folder and replaces the target only when complete.
#include <ctime>
#include <filesystem>

#include "common/atomic_file.h"
#include "common/codepage.h"
#include "common/debug_out.h"
#include "soundfont/pdta_tables.h"

namespace sv {

using namespace sf2;

namespace {

constexpr uint32_t kPadFrames = 32;  // silence after every sample, as the format asks
constexpr uint64_t k4GiB = 1ull << 32;
constexpr const char* kDefaultTool = "Phonaris Mirto";

std::string NowText() {
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  char text[64];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &tm);
  return text;
}

}  // namespace

int TSf2Riff::WriteFile(const std::string& target) {
  namespace fs = std::filesystem;
  WriteError.clear();
  std::string name = target.empty() ? FileName : target;
  // The output is always a standard file: a packed source is never overwritten by default.
  if (target.empty() && IsVXFile) name = fs::path(name).replace_extension(".sf2").string();
  if (fs::path(name).extension().empty()) name += ".sf2";

  uint64_t instGens = 0;
  for (RInstData& inst : AllInsts) instGens += GetNumIGENS(inst);
  if (instGens >= 65536) return 20;

  // Sample headers: every sample with frames is followed by the padding frames.
  std::string shdr;
  uint64_t offset = 0;
  for (size_t i = 0; i < AllSamples.size(); ++i) {
    RSampleData& s = AllSamples[i];
    s.Indx = static_cast<uint16_t>(i);
    const uint64_t start = offset;
    PutName20(shdr, Utf8ToCp1252(s.SName));
    Put32(shdr, static_cast<uint32_t>(start));
    Put32(shdr, static_cast<uint32_t>(start + s.NumSamples));
    Put32(shdr, static_cast<uint32_t>(start + s.Startloop));
    Put32(shdr, static_cast<uint32_t>(start + s.Endloop));
    Put32(shdr, s.SampleRate);
    shdr.push_back(static_cast<char>(s.OriginalKey));
    shdr.push_back(static_cast<char>(s.Correction));
    Put16(shdr, s.SampleLink ? s.SampleLink->Indx : 0);
    Put16(shdr, s.SampleType);
    if (s.NumSamples > 0) offset += s.NumSamples + kPadFrames;
  }
  PutName20(shdr, "EOS");
  shdr.append(kShdrSize - 20, '\0');
  const uint64_t smplBytes = 2 * offset;
  if (smplBytes == 0) return 2;
  if (smplBytes + 12 >= k4GiB) return 20;

  PdtaTables tables;
  if (const int r = BuildPdtaTables(*this, tables); r != 0) return r;
  const std::string pdta = PdtaList(kStdTags, tables, shdr);

  if (IPRD.empty()) IPRD = kDefaultTool;
  if (ISFT.empty()) ISFT = kDefaultTool;
  if (IROM == "NONE") IROM.clear();
  if (ICRD.empty()) ICRD = NowText();
  std::string info;
  Put32(info, kINFO);
  AppendChunk(info, kIfil, [&] {
    std::string v;
    // A file without a version gets the one this writer follows.
    Put16(v, ifil.wMajor != 0 ? ifil.wMajor : 2);
    Put16(v, ifil.wMajor != 0 ? ifil.wMinor : 1);
    return v;
  }());
  const std::pair<const char*, const std::string*> strings[] = {
      {"isng", &ISNG}, {"IPRD", &IPRD}, {"ISFT", &ISFT}, {"ICOP", &ICOP}, {"irom", &IROM},
      {"ICRD", &ICRD}, {"IENG", &IENG}, {"ICMT", &ICMT}};
  AppendInfoString(info, Tag("INAM"), fs::path(name).filename().string());
  for (const auto& [id, value] : strings) AppendInfoString(info, TagOf(id), *value);
  std::string head;
  Put32(head, kRIFF);
  const uint64_t riffSize = 4 + 8 + info.size() + 8 + 12 + smplBytes + pdta.size();
  if (riffSize >= k4GiB) return 21;
  Put32(head, static_cast<uint32_t>(riffSize));
  Put32(head, kStdTags.form);
  AppendChunk(head, kLIST, info);
  Put32(head, kLIST);
  Put32(head, static_cast<uint32_t>(smplBytes + 12));
  Put32(head, kStdTags.sdta);
  Put32(head, kStdTags.smpl);
  Put32(head, static_cast<uint32_t>(smplBytes));

  AtomicFileWriter out(name);
  if (!out.Open()) {
    WriteError = out.Error();
    ShowSoundFontInfo("Cannot create a temporary file for " + name);
    return 1;
  }
  DebugOutFmt("Writing file %s", out.TempPath().c_str());
  bool ok = out.Write(head);
  const std::string padding(2 * kPadFrames, '\0');
  for (uint32_t i = 0; ok && i < AllSamples.size(); ++i) {
    RSampleData& s = AllSamples[i];
    if (s.NumSamples == 0) continue;
    if (GetRSampleDataWav(i)) {
      ok = out.Write(s.Wave.load(std::memory_order_acquire), 2ull * s.NumSamples);
    } else {
      // Later samples must keep the offsets of their headers: an unloadable one is silence.
      DebugOutFmt("WriteFile: sample %u cannot be loaded; written as silence", i);
      const std::string silence(2ull * s.NumSamples, '\0');
      ok = out.Write(silence);
    }
    ok = ok && out.Write(padding);
  }
  ok = ok && out.Write(pdta);
  if (!ok) {
    WriteError = out.Error();
    DebugOutFmt("WriteFile exception 16: %s", out.Reason().c_str());
    return 1;
  }
  if (!out.Commit()) {
    WriteError = out.Error();
    DebugOut("Could not rename tempfile to " + name);
    return 17;
  }
  return 0;
}

}  // namespace sv
