// Arrangement files (.svl): the song's events with the mixer, effect, VST and karaoke settings.
#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <optional>

#include "common/debug_out.h"
#include "common/file_names.h"
#include "common/ini_file.h"
#include "common/number_text.h"
#include "common/path_limits.h"
#include "common/rounding.h"
#include "common/user_dialogs.h"
#include "song/arrangement_ranges.h"
#include "song/arrangement_settings.h"
#include "song/arrangement_tracks.h"
#include "song/midi_io.h"

namespace sv {
namespace {

constexpr const char* kMainSet = "MainSet";
constexpr int kArrangementVersion = 2;
constexpr int kMaxVstEntries = 1000;
constexpr float kDefaultLoudness = -0.1f;

// Bus -1 gives MainSet and bus 9 gives ChnlSet9; any negative bus means the master.
std::string BusSection(int bus) { return bus < 0 ? kMainSet : "ChnlSet" + std::to_string(bus); }

// The shortest text that reads back as the same float, with the user's decimal separator, so
// that values such as a 0.004 s attack survive a save and a read.
std::string FloatText(float v) {
  // to_chars ignores the locale and writes a point, so the user's separator is put in afterwards:
  // 0.004 becomes 0,004 where the comma is in use. Fields are joined with a semicolon, so a
  // decimal comma does not split a value.
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  std::string s(buf, r.ptr);
  std::replace(s.begin(), s.end(), '.', UserDecimalSeparator());
  return s;
}

std::string IntText(int v) { return std::to_string(v); }
std::string BoolText(bool v) { return v ? "1" : "0"; }

std::string Join(std::initializer_list<std::string> fields) {
  std::string out;
  for (const auto& f : fields) {
    if (!out.empty()) out += ';';
    out += f;
  }
  return out;
}

// Text without a semicolon, even empty text, gives one field, so a missing key shows up as a count
// of 1 whose number fails to parse. The views point into the given text.
std::vector<std::string_view> SplitFields(std::string_view text) {
  std::vector<std::string_view> fields;
  size_t start = 0;
  while (true) {
    const size_t end = text.find(';', start);
    fields.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) return fields;
    start = end + 1;
  }
}

// Parsing of one ";"-list: every field must be a number, else the whole value is ignored.
class FieldReader {
 public:
  // The views in fields_ point into text_, so text_ is declared first and filled before the split.
  // The object must stay where it was built, since a copy's views would still point at the old
  // text.
  explicit FieldReader(std::string text) : text_(std::move(text)), fields_(SplitFields(text_)) {}
  size_t Count() const { return fields_.size(); }
  bool ok() const { return ok_; }

  // A missing or unreadable field gives 0 and turns ok() off for good, so callers read all fields
  // first and ask ok() before using any value. The cast is tested too: 1e300 is finite as a double
  // but not as a float.
  float Float(size_t i) {
    const auto v = i < fields_.size() ? TryStrToDoubleAnySep(fields_[i]) : std::nullopt;
    if (!v || !std::isfinite(static_cast<float>(*v))) return Fail();
    return static_cast<float>(*v);
  }
  int32_t Int(size_t i) {
    const auto v = i < fields_.size() ? TryStrToInt(fields_[i]) : std::nullopt;
    if (!v) return Fail();
    return *v;
  }
  bool Bool(size_t i) { return Int(i) != 0; }

 private:
  int Fail() {
    ok_ = false;
    return 0;
  }
  std::string text_;
  std::vector<std::string_view> fields_;
  bool ok_ = true;
};

// Names of different length differ, since both ends are given to std::equal. The cast is needed
// because plain char can be negative for bytes above 127, for which tolower is undefined.
bool SameFileName(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
  });
}

// Writes keys that ReadBusGroups reads back in the same field order. For each list of settings but
// VolPan the reader demands the exact count, so a field added here must be added there too.
// SoundFont and MuteSolo are written by SaveArr instead.
void WriteBusKeys(const IArrangementSettings& s, TIniFile& arr, int bus) {
  const std::string section = BusSection(bus);
  const TArrReverb rv = s.Reverb(bus);
  arr.WriteString(section, "Reverb", Join({IntText(rv.Program), FloatText(rv.Mix), BoolText(rv.Enabled)}));
  if (bus < 0) {
    const TArrMasterMix m = s.MasterMix();
    arr.WriteString(section, "PitchVolPanSpeed",
                    Join({IntText(m.Pitch), FloatText(m.Volume), FloatText(m.Pan), FloatText(m.TempoFactor)}));
  } else {
    const TArrStrip st = s.Strip(bus);
    arr.WriteString(section, "VolPan", Join({FloatText(st.Volume), IntText(st.Pan), IntText(st.Pitch)}));
  }
  arr.WriteString(section, "Loudness", FloatText(s.Loudness(bus)));
  const TArrChorus ch = s.Chorus(bus);
  arr.WriteString(section, "Chorus",
                  Join({FloatText(ch.Chorus1Mix), FloatText(ch.Chorus2Mix), FloatText(ch.Chorus1Fq),
                        FloatText(ch.Chorus2Fq), BoolText(ch.Enabled)}));
  const TArrCompressor c = s.Compressor(bus);
  arr.WriteString(section, "Compressor",
                  Join({FloatText(c.PreGain), FloatText(c.Threshold), FloatText(c.Knee), FloatText(c.Ratio),
                        FloatText(c.Attack), FloatText(c.Release), BoolText(c.Enabled)}));
  const TArrEqualizer eq = s.Equalizer(bus);
  arr.WriteString(section, "Equalizer3",
                  Join({IntText(eq.Gains[0]), IntText(eq.Gains[1]), IntText(eq.Gains[2]), BoolText(eq.Enabled)}));

  const std::vector<TArrVstEntry> chain = s.VstChain(bus);
  arr.WriteInteger(section, "numVSTEffects", static_cast<int32_t>(chain.size()));
  const std::string vstSection = section + "VSTEffects";
  // Clears the old numbered entries first: a chain cut from five plug-ins to two would otherwise
  // leave entries 2 to 4 in a file that was loaded before the save.
  arr.EraseSection(vstSection);
  for (size_t i = 0; i < chain.size(); ++i)
    arr.WriteString(vstSection, std::to_string(i),
                    Join({chain[i].FileName, BoolText(chain[i].Enabled), IntText(chain[i].Program)}));
  if (bus < 0) {
    arr.WriteBool(section, "Expanded", s.MasterVstExpanded());
  } else {
    // Every channel writes the one key; the last channel written stands.
    arr.WriteBool("ChnlSet", "Expanded", s.Strip(bus).VstExpanded);
  }
}

// A plug-in entry "file;enabled;program": the last two fields are numbers, the rest is the file
// name (which may hold ";" itself).
std::optional<TArrVstEntry> ParseVstEntry(std::string_view value) {
  // Searching from the end keeps semicolons in the name: a;b.dll;1;3 has its last separators at 9
  // and 7, giving the file a;b.dll, enabled, program 3. A separator at 0 is turned away before p2
  // - 1 could wrap round to the largest size.
  const size_t p2 = value.rfind(';');
  if (p2 == std::string_view::npos || p2 == 0) return std::nullopt;
  const size_t p1 = value.rfind(';', p2 - 1);
  if (p1 == std::string_view::npos) return std::nullopt;
  // A name longer than the system's paths is no file (and a copy of it costs what it weighs).
  if (!IsPathLength(value.substr(0, p1))) return std::nullopt;
  FieldReader numbers(std::string(value.substr(p1 + 1)));
  TArrVstEntry e{std::string(value.substr(0, p1)), numbers.Bool(0), numbers.Int(1)};
  if (!numbers.ok() || e.FileName.empty()) return std::nullopt;
  return e;
}

std::vector<std::string> ReadVstGroup(IArrangementSettings& s, const TIniFile& arr, int bus) {
  const std::string section = BusSection(bus);
  // The count comes from the file, so it is bounded: -5 reads nothing and 50000 tries 1000
  // entries.
  const int count = std::clamp(arr.ReadInteger(section, "numVSTEffects", 0), 0, kMaxVstEntries);
  std::vector<TArrVstEntry> entries;
  for (int i = 0; i < count; ++i)
    if (auto e = ParseVstEntry(arr.ReadString(section + "VSTEffects", std::to_string(i), ""))) entries.push_back(*e);
  std::vector<std::string> refused = s.LoadVstChain(bus, entries);
  // Asked after the load, so the default for Expanded follows the chain the settings hold now, not
  // the list in the file.
  const bool hasPlugins = !s.VstChain(bus).empty();
  s.SetVstExpanded(bus, arr.ReadBool(bus < 0 ? kMainSet : "ChnlSet", "Expanded", hasPlugins));
  return refused;
}

// The groups of one bus; returns the plug-ins refused for their place.
std::vector<std::string> ReadBusGroups(TMidiIO& song, IArrangementSettings& s, const TIniFile& arr, int ch,
                                       int which) {
  if (ch < kArrMasterBus || ch >= kMidiChannels) return {};
  // Done before the section is looked for, so a channel without a section ends with default data
  // rather than what it held before.
  if (which == kArrAllGroups && ch >= 0) song.ChData[static_cast<size_t>(ch)] = TChData{};
  const std::string section = BusSection(ch);
  if (!arr.SectionExists(section)) return {};
  const bool all = which == kArrAllGroups;
  auto wanted = [&](int group) { return all || which == group; };
  auto shown = [&](int group) {
    if (ch < 0) s.MasterGroupRead(group, all);
  };
  std::vector<std::string> refused;

  // The list groups follow one pattern: read all fields, pull them into range, and hand the value
  // on only when the count and each number are right. Out-of-range numbers are clamped, while a
  // missing key or bad text leaves the present setting alone.
  if (wanted(kArrReverb)) {
    FieldReader f(arr.ReadString(section, "Reverb", ""));
    const TArrReverb v{f.Int(0), arr_range::ReverbMix.Clamp(f.Float(1)), f.Bool(2)};
    if (f.Count() == 3 && f.ok()) s.SetReverb(ch, v);
    shown(kArrReverb);
  }
  if (wanted(kArrVolPan)) {
    if (ch >= 0) {
      TChData& d = song.ChData[static_cast<size_t>(ch)];
      FieldReader f(arr.ReadString(section, "VolPan", ""));
      const float volume = f.Float(0);
      const int pan = f.Int(1);
      // Two fields are enough: 0.8;64 keeps the pitch the channel has, which is the default after
      // a full read has reset it. A third field that is not a number drops volume and pan too.
      const int pitch = f.Count() >= 3 ? f.Int(2) : d.cPitch;
      if (f.Count() >= 2 && f.ok()) {
        d.cVolume = arr_range::Volume.Clamp(volume);
        d.cPan = static_cast<int8_t>(arr_range::StripPan.Clamp(pan));
        d.cPitch = static_cast<int8_t>(arr_range::StripPitch.Clamp(pitch));
      }
      // Taken even when VolPan was refused. A missing key gives an empty name, which is how
      // SaveArr leaves a channel that uses the default SoundFont.
      d.SoundFont = arr.ReadString(section, "SoundFont", "");
      if (!IsPathLength(d.SoundFont)) d.SoundFont.clear();
      const int muteSolo = arr.ReadInteger(section, "MuteSolo", 0);
      // Checked before the narrowing: 257 would otherwise become 1.
      d.MuteSolo = static_cast<uint8_t>(muteSolo >= 0 && muteSolo <= 2 ? muteSolo : 0);
    } else {
      FieldReader f(arr.ReadString(section, "PitchVolPanSpeed", ""));
      const TArrMasterMix m{arr_range::MasterPitch.Clamp(f.Int(0)), arr_range::Volume.Clamp(f.Float(1)),
                            arr_range::MasterPan.Clamp(f.Float(2)), arr_range::TempoFactor.Clamp(f.Float(3))};
      if (f.Count() == 4 && f.ok()) s.SetMasterMix(m);
    }
  }
  if (wanted(kArrLoudness)) {
    // Unlike the lists, a missing key here sets the default instead of keeping the present value.
    const double v = arr.ReadFloat(section, "Loudness", kDefaultLoudness);
    s.SetLoudness(ch, std::isfinite(static_cast<float>(v)) ? arr_range::Loudness.Clamp(static_cast<float>(v))
                                                           : kDefaultLoudness);
  }
  if (wanted(kArrChorus)) {
    FieldReader f(arr.ReadString(section, "Chorus", ""));
    using namespace arr_range;
    const TArrChorus v{ChorusMix.Clamp(f.Float(0)), ChorusMix.Clamp(f.Float(1)), ChorusRate.Clamp(f.Float(2)),
                       ChorusRate.Clamp(f.Float(3)), f.Bool(4)};
    if (f.Count() == 5 && f.ok()) s.SetChorus(ch, v);
    shown(kArrChorus);
  }
  if (wanted(kArrCompressor)) {
    FieldReader f(arr.ReadString(section, "Compressor", ""));
    using namespace arr_range;
    const TArrCompressor v{PreGain.Clamp(f.Float(0)),       Threshold.Clamp(f.Float(1)),     Knee.Clamp(f.Float(2)),
                           Ratio.Clamp(f.Float(3)),         AttackRelease.Clamp(f.Float(4)), AttackRelease.Clamp(f.Float(5)),
                           f.Bool(6)};
    if (f.Count() == 7 && f.ok()) s.SetCompressor(ch, v);
    shown(kArrCompressor);
  }
  if (wanted(kArrEqualizer)) {
    FieldReader f(arr.ReadString(section, "Equalizer3", ""));
    const auto gain = [&](size_t i) { return arr_range::EqGain.Clamp(f.Int(i)); };
    const TArrEqualizer v{{gain(0), gain(1), gain(2)}, f.Bool(3)};
    if (f.Count() == 4 && f.ok()) s.SetEqualizer(ch, v);
    shown(kArrEqualizer);
  }
  if (wanted(kArrVstEffects)) {
    refused = ReadVstGroup(s, arr, ch);
    shown(kArrVstEffects);
  }
  return refused;
}

// A document may not make the program load code: the plug-ins it names outside the allowed
// places are told in one message.
void ReportRefusedPlugins(const std::vector<std::string>& refused) {
  if (refused.empty()) return;
  std::string list;
  for (const auto& name : refused) list += "\n" + ElideMiddle(name);
  ShowInfoBox("These VST plug-ins of the arrangement lie outside the VST folders and the list of found plug-ins, "
              "so they were not loaded:" + list, false);
}

// The arrangement's name proposed for a song: its folder and name with ".svl".
std::string ProposedName(const std::string& fileName) {
  // Without this an empty name would come out as just .svl. Only the last extension is replaced:
  // a.b.mid becomes a.b.svl.
  if (fileName.empty()) return {};
  std::filesystem::path p(fileName);
  p.replace_extension(".svl");
  return p.string();
}

}  // namespace

bool TMidiIO::SaveArr(IArrangementSettings& settings, bool saveAs, const std::string& nFilename) {
  std::string name = nFilename;
  // A MIDI name always goes through the question, so that the arrangement is not written over the
  // song it came from.
  if (IsMidiFileName(name)) saveAs = true;
  if (saveAs) {
    name = ProposedName(nFilename);
    if (!settings.AskArrangementFileName(name)) return false;
  }
  if (name.empty()) return false;
  if (LowerFileExt(name) != ".svl") name += ".svl";

  TIniFile arr;
  std::error_code ec;
  // The old file is loaded so that sections this save does not rewrite are kept.
  if (std::filesystem::exists(name, ec)) arr.LoadFromFile(name);

  arr.EraseSection(kMainSet);
  WriteBusKeys(settings, arr, kArrMasterBus);
  arr.WriteString(kMainSet, "Orig MIDI file", Filename);
  const int tracks = std::clamp(numMiditracks, 0, kMaxTracks);
  arr.WriteInteger(kMainSet, "NumTracks", tracks);
  arr.WriteString(kMainSet, "TracksMuteSolo", std::string(static_cast<size_t>(tracks), '0'));
  arr.WriteInteger(kMainSet, "PPQN", PPQN);
  const TArrMasterMix master = settings.MasterMix();
  arr.WriteInteger(kMainSet, "Pitch", master.Pitch);
  // Held in whole percent: a factor of 1.25 is written as 125, and ReadArr divides by 100 again.
  arr.WriteInteger(kMainSet, "Tempo", RoundHalfEven(master.TempoFactor * 100.0));
  arr.WriteInteger(kMainSet, "Volume", RoundHalfEven(master.Volume * 100.0));
  arr.WriteInteger(kMainSet, "GMmode", GMmode);
  LocalTimeEvents.clear();
  LocalLastEvent = -1;
  arr.WriteInteger(kMainSet, "Length", RoundHalfEven(GetSongLengthSec()));
  arr.WriteBool(kMainSet, "Ch10PlaysDrums", Ch10PlaysDrums);
  arr.WriteBool(kMainSet, "Ch8PlaysDrums", Ch8PlaysDrums);
  arr.WriteInteger(kMainSet, "LyricsNote", LyricsNote);
  arr.WriteBool(kMainSet, "UseMIDIChorus", settings.UseMidiChorus());
  arr.WriteBool(kMainSet, "UseMIDIReverb", settings.UseMidiReverb());
  arr.WriteInteger(kMainSet, "Version", kArrangementVersion);
  if (NumLines > 0) {
    arr.WriteInteger(kMainSet, "Lyrics sync", RoundHalfEven(settings.LyricsSync() * 100.0));
    settings.SaveKaraokeSettings(arr);
  }

  std::array<bool, kMidiChannels> used{};
  // Tracks count from 1. Only channels that some track uses get their section rewritten below; a
  // track whose channel is out of range is passed over.
  for (int t = 1; t <= tracks; ++t) {
    const int c = TrackInfo[static_cast<size_t>(t)].MidiChnl;
    if (c >= 0 && c < kMidiChannels) used[static_cast<size_t>(c)] = true;
  }
  for (int c = 0; c < kMidiChannels; ++c) {
    if (!used[static_cast<size_t>(c)]) continue;
    const std::string section = BusSection(c);
    arr.EraseSection(section);
    WriteBusKeys(settings, arr, c);
    const TArrStrip strip = settings.Strip(c);
    // Mute wins when both are set. With neither, no key is written, and since the section was
    // erased the reader falls back to 0.
    if (strip.Mute || strip.Solo) arr.WriteInteger(section, "MuteSolo", strip.Mute ? 1 : 2);
    if (!strip.SoundFont.empty() && !SameFileName(strip.SoundFont, settings.DefaultSoundFont()))
      arr.WriteString(section, "SoundFont", strip.SoundFont);
  }

  WriteArrangementTracks(*this, arr);

  // One atomic write at the end: a failed save leaves the old file as it was.
  std::string reason;
  if (!arr.SaveToFile(name, &reason)) {
    ShowInfoBox("Cannot write to file " + name + ". " + reason, true);
    return false;
  }
  Filename = name;
  return true;
}

// Reads one bus, or one group of it, and reports refused plug-ins at once, whereas ReadArr gathers
// them from all buses into a single message.
void TMidiIO::ReadChnlData(IArrangementSettings& settings, const TIniFile& Arr, int ch, int which) {
  ReportRefusedPlugins(ReadBusGroups(*this, settings, Arr, ch, which));
}

// Both numbers must be positive and within their limits: PPQN 32767 passes and 32768 is refused.
// On failure the reason goes to why when it is given, and the debug output gets a line only if
// both numbers are non-zero.
bool IsArrangementHeader(const TIniFile& arr, std::string* why) {
  const int32_t numTracks = arr.ReadInteger(kMainSet, "NumTracks", 0);
  const int32_t ppqn = arr.ReadInteger(kMainSet, "PPQN", 0);
  if (numTracks > 0 && numTracks <= kMaxTracks && ppqn > 0 && ppqn <= 0x7FFF) return true;
  if (why) {
    char text[128];
    std::snprintf(text, sizeof text, "Not an arrangement: [MainSet] gives %d tracks and PPQN %d", numTracks, ppqn);
    *why = text;
  }
  // A file without tracks or PPQN is simply not an arrangement; other values are refused.
  if (numTracks != 0 && ppqn != 0) DebugOutFmt("arrangement refused: %d tracks, PPQN %d", numTracks, ppqn);
  return false;
}

// Until the header is accepted nothing but ReadError changes, so a file that cannot be read leaves
// the song and the settings as they were. After that the order matters: buses, then the master
// values that override them, then tracks, analysis and the event list.
bool TMidiIO::ReadArr(IArrangementSettings& settings, const std::string& ArrFile) {
  ReadError.clear();
  TIniFile arr;
  if (!arr.LoadFromFile(ArrFile)) {
    ReadError = arr.LoadError();
    return false;
  }
  if (!IsArrangementHeader(arr, &ReadError)) return false;
  const int32_t numTracks = arr.ReadInteger(kMainSet, "NumTracks", 0);
  PPQN = arr.ReadInteger(kMainSet, "PPQN", 0);
  GMmode = static_cast<uint8_t>(std::clamp(arr.ReadInteger(kMainSet, "GMmode", 1), 0, 255));

  std::vector<std::string> refused;
  for (int ch = kArrMasterBus; ch < kMidiChannels; ++ch) {
    auto r = ReadBusGroups(*this, settings, arr, ch, kArrAllGroups);
    refused.insert(refused.end(), r.begin(), r.end());
  }

  // These keys come after the master's PitchVolPanSpeed and replace what it set: Tempo 125 gives
  // 1.25. A missing key counts as pitch 0 or 100 percent, while a tempo of 0 or below, or a
  // negative volume, keeps the value already in master.
  TArrMasterMix master = settings.MasterMix();
  master.Pitch = arr_range::MasterPitch.Clamp(arr.ReadInteger(kMainSet, "Pitch", 0));
  const int32_t tempo = arr.ReadInteger(kMainSet, "Tempo", 100);
  if (tempo > 0) master.TempoFactor = arr_range::TempoFactor.Clamp(static_cast<float>(tempo / 100.0));
  const int32_t volume = arr.ReadInteger(kMainSet, "Volume", 100);
  if (volume >= 0) master.Volume = arr_range::Volume.Clamp(static_cast<float>(volume / 100.0));
  settings.SetMasterMix(master);
  Ch10PlaysDrums = arr.ReadBool(kMainSet, "Ch10PlaysDrums", false);
  Ch8PlaysDrums = arr.ReadBool(kMainSet, "Ch8PlaysDrums", false);
  LyricsNote = static_cast<uint8_t>(std::clamp(arr.ReadInteger(kMainSet, "LyricsNote", 255), 0, 255));
  settings.SetUseMidiEffects(arr.ReadBool(kMainSet, "UseMIDIChorus", settings.UseMidiChorus()),
                             arr.ReadBool(kMainSet, "UseMIDIReverb", settings.UseMidiReverb()));
  settings.SetLyricsSync(arr_range::LyricsSync.Clamp(arr.ReadInteger(kMainSet, "Lyrics sync", 0) / 100.0));

  // The program choices are kept aside until AnalyzeTracks has run, and are applied before the
  // event list is built.
  const std::vector<TArrProgramChoice> programChoices = ReadArrangementTracks(arr, numTracks, *this);

  midiType = 3;
  File_Age = FileAgeOf(ArrFile);
  if (MidiTempo == 0) MidiTempo = 500000;
  LyricsText.resize(static_cast<size_t>(std::max(0, NumLines)));
  Filename = ArrFile;
  if (BarSize == 0) BarSize = 4;
  CurrLine = 1;
  AnalyzeTracks(false, 0, false);
  ApplyProgramChoices(*this, programChoices);
  BuildEventList();
  // The message comes once the song is built, and refused plug-ins do not make the read fail.
  ReportRefusedPlugins(refused);
  return true;
}

}  // namespace sv
