// Standard MIDI file writing: format 1, one track chunk per track, no running status; optionally
// with the mixer's transposition, channel volumes, pan offsets and chosen programs baked in.
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "common/atomic_file.h"
#include "common/codepage.h"
#include "common/debug_out.h"
#include "common/file_names.h"
#include "common/rounding.h"
#include "common/user_dialogs.h"
#include "song/channel_tables.h"
#include "song/midi_io.h"
#include "song/smf_encoding.h"
#include "song/song_save_host.h"

namespace sv {
namespace {

// SaveFile fills this by position from four bools, so the field order and that initializer must
// change together; a swap would still compile.
struct SaveChoices {
  bool usefPitch, chnlVolume, chnlPan, MidiProg;
};

// Saturating keeps bit 7 clear, since a byte of 128 or more would be read as a status byte; 200 is
// written as 127.
uint8_t DataByte(int v) { return static_cast<uint8_t>(std::clamp(v, 0, 127)); }

// The controller-10 steps that move a channel as far as its strip's pan does: the strip shifts
// the gains by pan / 100, a controller step by 1 / 128.
int StripPanSteps(int pan) { return RoundHalfEven(pan * 128 / 100.0); }

// The strips' volumes replace the note-strip factors; all are scaled down when one exceeds 1.
void ScaleChannelVolumes(const ISongSaveHost& host) {
  // A strip at exactly 1.0 leaves its channel's factor as it was. Strips at 2.0 and 0.5 end as
  // factors 1.0 and 0.25, which keeps their ratio; a largest value of 1 or less divides nothing.
  float largest = 0;
  for (int c = 0; c < kMidiChannels; ++c) {
    if (!host.HasChannelStrip(c) || host.StripVolume(c) == 1.0f) continue;
    ChnlVolFactor[static_cast<size_t>(c)] = host.StripVolume(c);
    largest = std::max(largest, host.StripVolume(c));
  }
  if (largest > 1)
    for (auto& f : ChnlVolFactor) f = f / largest;
}

// Works on the song itself, not on a copy: what ChannelBytes changes for the file stays in the
// events. The delta bookkeeping is local to Encode, so one writer can serve all tracks.
class TrackWriter {
 public:
  TrackWriter(TMidiIO& song, const ISongSaveHost& host, SaveChoices choices)
      : song_(song), host_(host), c_(choices) {}

  std::string Encode(int track) {
    const TrackInfoRec& info = song_.TrackInfo[static_cast<size_t>(track)];
    std::string out;
    int32_t previous = 0, lastDelta = 0;
    bool first = true;
    for (const auto& e : info.Data) {
      std::string bytes;
      // A refused event must not touch previous, so that the next one spans the gap: with events
      // at 0, 100 and 240 and the middle one refused, the last gets delta 240 and keeps its time.
      if (!EventBytes(*e, info, bytes)) continue;
      // The first delta counts from tick 0. An event earlier than its predecessor gets 0, as a
      // negative difference would turn into a huge unsigned value.
      lastDelta = first ? e->When : std::max(0, e->When - previous);
      first = false;
      previous = e->When;
      smf::AppendVlq(out, static_cast<uint32_t>(std::max(0, lastDelta)));
      out += bytes;
    }
    // The end mark repeats the last written delta: after events at 0 and 480 it lies at tick 960.
    smf::AppendVlq(out, static_cast<uint32_t>(lastDelta));
    out += std::string("\xFF\x2F\x00", 3);
    return out;
  }

 private:
  int StripPan(int channel) const { return host_.HasChannelStrip(channel) ? StripPanSteps(host_.StripPan(channel)) : 0; }

  int TransposedKey(int key, int channel) const {
    // Both shifts are summed before the clamp, so +12 and -12 cancel out even for a high key; 120
    // with a sum of 10 becomes 127.
    const int shift = host_.MasterPitch() + (host_.HasChannelStrip(channel) ? host_.StripPitch(channel) : 0);
    return std::clamp(key + shift, 1, 127);
  }

  // The bytes of one event after its delta time; false for an event a file cannot hold.
  bool EventBytes(TrackDataRec& e, const TrackInfoRec& info, std::string& b) {
    if (e.Ctrl >= kNoteOff && e.Ctrl <= kPitchBend) {
      // The event's own channel wins over the track's; without either the event is dropped.
      const int channel = IsMidiChannel(e.Chnl) ? e.Chnl : info.MidiChnl;
      if (!IsMidiChannel(channel)) return false;
      b += static_cast<char>(e.Ctrl | channel);
      ChannelBytes(e, channel, b);
      return true;
    }
    if (e.Ctrl == kSysEx) {
      if (e.Pointr >= song_.SysExData.size() || song_.SysExData[e.Pointr].empty()) return false;
      const auto& msg = song_.SysExData[e.Pointr];
      if (msg.back() != 0xF7) DebugOut("??");
      // This byte replaces the first stored one, which both the length and the copy leave out: 6
      // stored bytes give F0 05 and the last five.
      b += '\xF0';
      smf::AppendVlq(b, static_cast<uint32_t>(msg.size() - 1));
      b.append(reinterpret_cast<const char*>(msg.data()) + 1, msg.size() - 1);
      return true;
    }
    if (e.Ctrl == kMeta) return MetaBytes(e, info, b);
    return false;
  }

  void ChannelBytes(TrackDataRec& e, int channel, std::string& b) {
    const size_t ch = static_cast<size_t>(channel);
    switch (e.Ctrl) {
      case kNoteOff:
      case kNoteOn:
        // Both keep the transposed key, so the song in memory stays paired after the save.
        if (c_.usefPitch) e.Note = static_cast<uint8_t>(TransposedKey(e.Note, channel));
        b += static_cast<char>(DataByte(e.Note));
        b += static_cast<char>(e.Ctrl == kNoteOn ? DataByte(e.Vel) : 0);
        break;
      case kController: {
        int value = e.Vel;
        // Controller 7 at 100 with factor 0.5 becomes 50; controller 10 at 64 with a strip pan of
        // 25 and no other offset becomes 96.
        if (c_.chnlVolume && e.Note == 7 && ChnlVolFactor[ch] != 1.0f)
          value = std::min(RoundHalfEven(value * static_cast<double>(ChnlVolFactor[ch])), 127);
        else if (c_.chnlPan && e.Note == 10)
          value = std::clamp(value + ChnlPanOffset[ch] + StripPan(channel), 0, 127);
        // Bank values of 128 on drum channels stay in memory; the file gets a valid data byte.
        if (value != e.Vel && value <= 127) e.Vel = static_cast<uint8_t>(value);
        b += static_cast<char>(DataByte(e.Note));
        b += static_cast<char>(DataByte(value));
        break;
      }
      case kProgram:
        // NLength is used here as an index into the channel's program list; outside the list the
        // stored program number stays.
        if (c_.MidiProg && e.NLength >= 0 && static_cast<size_t>(e.NLength) < song_.ChnlProgs[ch].size())
          e.Note = song_.ChnlProgs[ch][static_cast<size_t>(e.NLength)].Prst;
        b += static_cast<char>(DataByte(e.Note));
        break;
      case kChannelPressure:
        b += static_cast<char>(DataByte(e.Note));
        break;
      case kPitchBend:
        e.Tempo = std::min(e.Tempo, 8191);
        b += static_cast<char>(DataByte(e.Note));
        b += static_cast<char>(DataByte(e.Vel));
        break;
      default:  // polyphonic pressure
        b += static_cast<char>(DataByte(e.Note));
        b += static_cast<char>(DataByte(e.Vel));
        break;
    }
  }

  static void TextMeta(uint8_t type, const std::string& text, std::string& b) {
    b += '\xFF';
    b += static_cast<char>(type);
    // The length counts bytes of the converted text, so conversion has to come before this call.
    smf::AppendVlq(b, static_cast<uint32_t>(text.size()));
    b += text;
  }

  bool MetaBytes(const TrackDataRec& e, const TrackInfoRec& info, std::string& b) {
    switch (e.Note) {
      case 1:
      case 2:
      case 5:
      case 6:
        TextMeta(e.Note, Utf8ToCp1252(song_.GetMessage(e.Pointr)), b);
        return true;
      case 3:
        // The name comes from the track, not from the event, so a track renamed in memory is saved
        // under its present name.
        TextMeta(3, Utf8ToCp1252(info.TrName), b);
        return true;
      case 0x51:
        b += std::string("\xFF\x51\x03", 3);
        smf::AppendBigEndian(b, static_cast<uint32_t>(e.Tempo) & 0xFFFFFF, 3);
        return true;
      case 0x58:
        b += std::string("\xFF\x58\x04", 3);
        // Tempo holds the four data bytes packed, highest first: 0x04021808 is written as 04 02 18
        // 08.
        smf::AppendBigEndian(b, static_cast<uint32_t>(e.Tempo), 4);
        return true;
      case 0x59:
        b += std::string("\xFF\x59\x02", 3);
        // Here the two data bytes sit in the upper half: 0x01000000 gives 01 00.
        smf::AppendBigEndian(b, static_cast<uint32_t>(e.Tempo) >> 16, 2);
        return true;
      case 0x7F: {
        if (e.Pointr >= song_.SeqSpec.size()) return false;
        const auto& data = song_.SeqSpec[e.Pointr];
        TextMeta(0x7F, std::string(data.begin(), data.end()), b);
        return true;
      }
      default:
        // A stored end-of-track event ends here too; Encode appends its own, so a chunk does not
        // get two.
        return false;
    }
  }

  TMidiIO& song_;
  const ISongSaveHost& host_;
  SaveChoices c_;
};

bool EndsWithKar(const std::string& name) { return LowerFileExt(name) == ".kar"; }

}  // namespace

bool TMidiIO::SaveFile(ISongSaveHost& host, bool SaveAS, bool usefPitch, bool chnlVolume, bool chnlPan,
                       bool MidiProg, bool /*doSaveBackup: the old file stays until the new one is in place*/) {
  std::string target = Filename;
  if (isReadOnly) SaveAS = true;
  if (SaveAS && !host.AskMidiFileName(target, EndsWithKar(target))) return false;
  // Has to run before the tracks are encoded, because ChannelBytes reads these factors.
  if (chnlVolume) ScaleChannelVolumes(host);

  const int tracks = std::clamp(numMiditracks, 0, kMaxTracks);
  std::string bytes = smf::HeaderChunk(1, static_cast<uint16_t>(tracks), static_cast<uint16_t>(PPQN));
  TrackWriter writer(*this, host, {usefPitch, chnlVolume, chnlPan, MidiProg});
  // Track slots count from 1, and the header carries the same clamped number, so it matches the
  // chunks that follow.
  for (int t = 1; t <= tracks; ++t) bytes += smf::Chunk("MTrk", writer.Encode(t));

  AtomicFileWriter out(target);
  if (!out.Open()) {
    ShowInfoBox("Cannot create a temporary file. Cannot save the file. Sorry.", true);
    return false;
  }
  if (!out.Write(bytes)) {
    ShowInfoBox("Could not write file " + target + ": Exception encountered.", true);
    return false;
  }
  if (!out.Commit()) {
    ShowInfoBox("Could not write file - Could not rename temp file: " + out.Reason(), true);
    return false;
  }
  // Age and name change after the commit has succeeded, so a failed save leaves the song under its
  // former name.
  File_Age = FileAgeOf(target);
  Filename = target;
  AnalyzeTracks(false, 0, false);
  BuildEventList();
  return true;
}

}  // namespace sv
