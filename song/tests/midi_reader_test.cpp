#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>
#include <utility>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "common/debug_out.h"
#include "song/midi_reader.h"
#include "song/tests/smf_builder.h"

namespace sv {
namespace {

using test::Bytes;
using test::ReadSmfBytes;
using test::SmfBuilder;

// A byte string literal with its NUL bytes.
template <size_t N>
std::string B(const char (&s)[N]) {
  return std::string(s, N - 1);
}

std::vector<const TrackDataRec*> Events(const TMidiIO& song, int track, int ctrl = -1, int note = -1) {
  std::vector<const TrackDataRec*> out;
  for (const auto& e : song.TrackInfo[static_cast<size_t>(track)].Data)
    if ((ctrl < 0 || e->Ctrl == ctrl) && (note < 0 || e->Note == note)) out.push_back(e.get());
  return out;
}

int CountAll(const TMidiIO& song, int ctrl) {
  int n = 0;
  for (int t = 1; t <= song.numMiditracks; ++t) n += static_cast<int>(Events(song, t, ctrl).size());
  return n;
}

TEST(MidiReader, PairsNotesFirstInFirstOut) {
  SmfBuilder smf;
  smf.Track()
      .Program(0, 0, 1)
      .NoteOn(0, 0, 60, 100)
      .NoteOn(10, 0, 60, 90)
      .NoteOn(15, 0, 60, 80)
      .NoteOff(20, 0, 60)   // closes the first at 45
      .NoteOff(5, 0, 61)    // no open note, still stored
      .NoteOn(0, 0, 0, 70)  // key 0 is never closed at the track's end
      .NoteOn(0, 0, 62, 70)
      .Channel(4, 0x90, 62, 0);  // velocity 0 closes
  TMidiIO song;
  ASSERT_TRUE(ReadSmfBytes(song, smf.Bytes()));
  ASSERT_EQ(song.numMiditracks, 1);
  const auto notes = Events(song, 1, kNoteOn);
  ASSERT_EQ(notes.size(), 3u);
  EXPECT_EQ(notes[0]->When, 0);
  EXPECT_EQ(notes[0]->NLength, 45);  // from its note off
  EXPECT_EQ(notes[1]->NLength, 15);  // up to the next note of its key
  EXPECT_EQ(notes[2]->Note, 62);
  EXPECT_EQ(notes[2]->NLength, 4);
  EXPECT_EQ(notes[0]->Vel, 100);
  EXPECT_EQ(notes[0]->ND, nullptr);  // voice records come when a note sounds
  const auto offs = Events(song, 1, kNoteOff);
  ASSERT_EQ(offs.size(), 3u);
  EXPECT_EQ(offs[1]->Note, 61);
  EXPECT_EQ(offs[2]->Vel, 0);
  EXPECT_EQ(song.FirstNoteAt, 0);
  EXPECT_EQ(song.TrackInfo[1].MidiChnl, 0);
}

// A key struck again before it went up, then up, then struck and up again: the note off that
// first in first out gives to the second strike has already seen the key go up under it, so it
// also ends the strike after that one, which sounds rather than being lost.
TEST(MidiReader, ASpareNoteOffEndsTheNewestNoteOfItsKey) {
  struct Case {
    const char* name;
    std::vector<std::pair<int, bool>> events;  // (tick, note on) of key 60
    std::vector<std::pair<int, int>> notes;    // (tick, length) of the notes kept
  } const cases[] = {
      {"on on off on off", {{0, true}, {10, true}, {20, false}, {40, true}, {60, false}}, {{0, 20}, {10, 50}, {40, 20}}},
      {"a chain of re-strikes",
       {{0, true}, {10, true}, {20, false}, {40, true}, {60, false}, {80, true}, {90, false}},
       {{0, 20}, {10, 50}, {40, 50}, {80, 10}}},
      {"the last strike never goes up", {{0, true}, {10, true}, {20, false}, {40, true}}, {{0, 20}, {10, 30}}},
      {"two strikes under one note off", {{0, true}, {10, true}, {20, true}, {30, false}}, {{0, 30}, {10, 10}}},
      {"two note offs for three strikes", {{0, true}, {10, true}, {20, true}, {30, false}, {35, false}},
       {{0, 30}, {10, 25}}},
  };
  for (const Case& c : cases) {
    SmfBuilder smf;
    auto& track = smf.Track();
    int at = 0;
    for (const auto& [tick, on] : c.events) {
      if (on)
        track.NoteOn(static_cast<uint32_t>(tick - at), 0, 60, 100);
      else
        track.NoteOff(static_cast<uint32_t>(tick - at), 0, 60);
      at = tick;
    }
    TMidiIO song;
    ASSERT_TRUE(ReadSmfBytes(song, smf.Bytes())) << c.name;
    std::vector<std::pair<int, int>> notes;
    for (const TrackDataRec* e : Events(song, 1, kNoteOn)) notes.emplace_back(e->When, e->NLength);
    EXPECT_EQ(notes, c.notes) << c.name;
  }
}

TEST(MidiReader, AllNotesOffAndAllSoundOffEndTheNotesStillOpenOnTheirChannel) {
  SmfBuilder smf;
  smf.Track()
      .Program(0, 0, 1)
      .NoteOn(0, 0, 60, 100)
      .NoteOn(0, 0, 64, 100)
      .NoteOn(10, 0, 64, 90)     // a second note of the key, open beside the first
      .NoteOn(10, 0, 67, 90)
      .NoteOff(10, 0, 67)        // closed by its own note off at 30
      .Control(20, 0, 123, 0);   // all notes off at 50
  smf.Track()
      .Program(0, 1, 1)
      .NoteOn(0, 1, 70, 100)
      .Control(40, 1, 120, 0)    // all sound off at 40
      .NoteOn(10, 1, 72, 100);   // never closed: discarded
  TMidiIO song;
  ASSERT_TRUE(ReadSmfBytes(song, smf.Bytes()));
  ASSERT_EQ(song.numMiditracks, 2);

  const auto notes = Events(song, 1, kNoteOn);
  ASSERT_EQ(notes.size(), 4u);
  EXPECT_EQ(notes[0]->NLength, 50);  // key 60, up to the controller
  EXPECT_EQ(notes[1]->NLength, 50);  // both notes of key 64 end there, first in first out
  EXPECT_EQ(notes[2]->NLength, 40);
  EXPECT_EQ(notes[3]->NLength, 10);  // its own note off
  // Each ended note has its note off at the controller, just before it, so playback releases it.
  const auto all = Events(song, 1);
  size_t controller = 0;
  while (controller < all.size() && !(all[controller]->Ctrl == kController && all[controller]->Note == 123))
    ++controller;
  ASSERT_LT(controller, all.size());
  ASSERT_GE(controller, 3u);
  std::vector<int> offKeys;
  for (size_t i = controller - 3; i < controller; ++i) {
    EXPECT_EQ(all[i]->Ctrl, kNoteOff);
    EXPECT_EQ(all[i]->When, 50);
    EXPECT_EQ(all[i]->Chnl, 0);
    offKeys.push_back(all[i]->Note);
  }
  EXPECT_EQ(offKeys, (std::vector<int>{60, 64, 64}));

  const auto notes2 = Events(song, 2, kNoteOn);
  ASSERT_EQ(notes2.size(), 1u);  // the note after the controller was never closed
  EXPECT_EQ(notes2[0]->Note, 70);
  EXPECT_EQ(notes2[0]->NLength, 40);
  const auto offs2 = Events(song, 2, kNoteOff);
  ASSERT_EQ(offs2.size(), 1u);
  EXPECT_EQ(offs2[0]->When, 40);

  // Format 0: a channel 1 note stays open across a channel 0 all-notes-off and ends at its own.
  SmfBuilder mixed(0);
  mixed.Track().NoteOn(0, 0, 60, 100).NoteOn(0, 1, 62, 100).Control(30, 0, 123, 0).NoteOff(20, 1, 62);
  TMidiIO song0;
  ASSERT_TRUE(ReadSmfBytes(song0, mixed.Bytes()));
  int checked = 0;
  for (int t = 1; t <= song0.numMiditracks; ++t)
    for (const TrackDataRec* e : Events(song0, t, kNoteOn)) {
      EXPECT_EQ(e->NLength, e->Note == 60 ? 30 : 50) << int{e->Note};
      ++checked;
    }
  EXPECT_EQ(checked, 2);
}

TEST(MidiReader, RescalesDivisionsAbove1024) {
  SmfBuilder smf(1, 1920);
  smf.Track().NoteOn(960, 0, 60, 100).NoteOff(1, 0, 60).Control(3, 0, 7, 100);
  TMidiIO song;
  ASSERT_TRUE(ReadSmfBytes(song, smf.Bytes()));
  EXPECT_EQ(song.PPQN, 1024);
  const auto notes = Events(song, 1, kNoteOn);
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_EQ(notes[0]->When, 512);
  EXPECT_EQ(notes[0]->NLength, 1);               // 0.53 rounds to 1
  // The analysis adds a default pan at tick 0; the file's volume controller is the scaled one.
  const auto cc = Events(song, 1, kController);
  const auto volume = std::find_if(cc.begin(), cc.end(), [](const auto* e) { return e->Note == 7; });
  ASSERT_NE(volume, cc.end());
  EXPECT_EQ((*volume)->When, 515);  // 3 × 0.5333 = 1.6 → 2
}

TEST(MidiReader, DivisionZeroIsTakenAs96) {
  SmfBuilder smf(1, 0);
  smf.Track().NoteOn(96, 0, 60, 100).NoteOff(96, 0, 60);
  TMidiIO song;
  ASSERT_TRUE(ReadSmfBytes(song, smf.Bytes()));
  EXPECT_EQ(song.PPQN, 96);
}

TEST(MidiReader, Format0IsSplitIntoOneTrackPerChannel) {
  SmfBuilder smf(0);
  smf.Track()
      .TrackName(0, "Song")
      .Tempo(0, 400000)
      .NoteOn(0, 1, 50, 100)
      .TrackName(0, "after channel 1")
      .NoteOn(0, 0, 60, 100)
      .NoteOn(0, 9, 36, 100)
      .NoteOff(10, 0, 60)
      .NoteOff(0, 1, 50)
      .NoteOff(0, 9, 36)
      .Text(0, 6, "marker");
  TMidiIO song;
  ASSERT_TRUE(ReadSmfBytes(song, smf.Bytes()));
  EXPECT_EQ(song.FileFormat, 0);
  EXPECT_EQ(song.midiType, 1);
  ASSERT_EQ(song.numMiditracks, 4);
  const int8_t channels[] = {-1, 0, 1, 9};
  for (int t = 1; t <= 4; ++t) EXPECT_EQ(song.TrackInfo[static_cast<size_t>(t)].MidiChnl, channels[t - 1]) << t;
  EXPECT_EQ(Events(song, 1, kMeta).size(), 4u);  // two names, tempo, marker
  EXPECT_EQ(Events(song, 4, kNoteOn)[0]->Note, 36);
  EXPECT_EQ(song.MidiTempo, 400000);
  // Names stay on the track numbers where they were set: after a channel 1 event, track 2.
  EXPECT_EQ(song.TrackInfo[1].TrName, "Song");
  EXPECT_EQ(song.TrackInfo[2].TrName, "after channel 1");
  EXPECT_EQ(song.TrackInfo[3].TrName, "Track 3");
}

TEST(MidiReader, Format2SequencesFollowEachOtherAtTheNextBar) {
  SmfBuilder smf(2);
  smf.Track().NoteOn(0, 0, 60, 100).NoteOff(700, 0, 60);
  smf.Track().NoteOn(20, 0, 62, 100).NoteOff(96, 0, 62);  // the first delta is absorbed by the start tick
  smf.Track().NoteOn(5, 1, 64, 100).NoteOff(96, 1, 64);
  TMidiIO song;
  ASSERT_TRUE(ReadSmfBytes(song, smf.Bytes()));
  ASSERT_EQ(song.numMiditracks, 3);  // markers, channel 0, channel 1
  const auto notes = Events(song, 2, kNoteOn);
  ASSERT_EQ(notes.size(), 2u);
  EXPECT_EQ(notes[1]->When, 768);
  // The second sequence ends at 864: 864 + 384 lies in bar 4, which starts at 1152.
  EXPECT_EQ(Events(song, 3, kNoteOn)[0]->When, 1152);
  const auto markers = Events(song, 1, kMeta, 6);
  ASSERT_EQ(markers.size(), 4u);
  struct Want {
    int when, length;
    const char* text;
  } const want[] = {{700, 1, "Sequence 1 END"}, {768, 0, "NEXT Sequence: 2"}, {864, 2, "Sequence 2 END"},
                    {1152, 0, "NEXT Sequence: 3"}};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(markers[i]->When, want[i].when) << i;
    EXPECT_EQ(markers[i]->NLength, want[i].length) << i;
    EXPECT_EQ(markers[i]->Vel, 0);
    EXPECT_EQ(song.GetMessage(markers[i]->Pointr), want[i].text);
  }
}

TEST(MidiReader, SeparatesTracksThatMixChannels) {
  auto build = [](bool withTrack3) {
    SmfBuilder smf;
    smf.Track().Tempo(0, 500000);
    smf.Track().Program(0, 0, 5).NoteOn(0, 0, 60, 100).NoteOn(10, 1, 62, 100).NoteOff(10, 0, 60).NoteOff(0, 1, 62);
    if (withTrack3) smf.Track().Program(0, 1, 7).NoteOn(5, 1, 64, 100).NoteOff(10, 1, 64);
    return smf.Bytes();
  };
  {
    TMidiIO song;
    ASSERT_TRUE(ReadSmfBytes(song, build(true)));
    ASSERT_EQ(song.numMiditracks, 3);
    for (const auto* e : Events(song, 2)) EXPECT_EQ(e->Chnl, 0);
    EXPECT_EQ(Events(song, 2, kNoteOn).size(), 1u);
    const auto ch1 = Events(song, 3, kNoteOn);
    ASSERT_EQ(ch1.size(), 2u);
    EXPECT_EQ(ch1[0]->Note, 64);  // tick 5 before tick 10
    EXPECT_EQ(ch1[1]->Note, 62);
    EXPECT_EQ(Events(song, 1, kMeta).size(), 1u);
  }
  {
    TMidiIO song;
    ASSERT_TRUE(ReadSmfBytes(song, build(false)));
    ASSERT_EQ(song.numMiditracks, 3);
    EXPECT_EQ(song.TrackInfo[3].TrName, "Split from 2");
    EXPECT_EQ(song.TrackInfo[3].MidiChnl, 1);
    EXPECT_EQ(song.TrackInfo[3].DefVol, 100);
    EXPECT_EQ(Events(song, 3, kNoteOn).size(), 1u);
    EXPECT_EQ(Events(song, 2, kNoteOn).size(), 1u);
  }
}

TEST(MidiReader, SeparationStopsAtTheTrackLimit) {
  SmfBuilder smf;
  smf.Track().Text(0, 6, "cue").NoteOn(0, 0, 60, 100).NoteOn(0, 1, 62, 100).NoteOff(10, 0, 60).NoteOff(0, 1, 62);
  for (int t = 2; t <= kMaxTracks; ++t) smf.Track().NoteOn(0, 2, 40, 100).NoteOff(10, 2, 40);
  TMidiIO song;
  DebugCapture debug;
  ASSERT_TRUE(ReadSmfBytes(song, smf.Bytes()));
  EXPECT_EQ(song.numMiditracks, kMaxTracks);
  EXPECT_TRUE(debug.Contains("Too many tracks"));
  EXPECT_EQ(CountAll(song, kNoteOn), 1 + (kMaxTracks - 1));  // channel 1 had nowhere to go
  ASSERT_EQ(song.TextMessages.Count(), 1);  // the marker went with the events without a channel
  EXPECT_EQ(song.TextMessages.L[0].Obj, nullptr);
}

TEST(MidiReader, DecodesXfChords) {
  SmfBuilder smf;
  smf.Track()
      .XfChord(0, 0x32, 8)   // D, natural, min
      .XfChord(0, 0x27, 0)   // B, one flat
      .XfChord(0, 0x41, 40)  // C sharp, a type outside the table
      .Meta(0, 0x7F, Bytes({0x43, 0x7B, 0x01, 0x32, 0x08, 0x00}))  // six bytes: no chord
      .NoteOn(0, 0, 60, 100)
      .NoteOff(10, 0, 60);
  TMidiIO song;
  ASSERT_TRUE(ReadSmfBytes(song, smf.Bytes()));
  ASSERT_EQ(song.Chords.size(), 3u);
  EXPECT_EQ(song.Chords[0]->nn1, 2);
  EXPECT_EQ(song.Chords[0]->x1, "min");
  EXPECT_EQ(song.Chords[0]->ct, 8);
  EXPECT_EQ(song.Chords[0]->nn2, -1);
  EXPECT_EQ(song.Chords[1]->nn1, 10);
  EXPECT_EQ(song.Chords[1]->x1, "Maj");
  EXPECT_EQ(song.Chords[2]->nn1, 1);
  EXPECT_EQ(song.Chords[2]->x1, "");
  const auto seq = Events(song, 1, kMeta, 0x7F);
  ASSERT_EQ(seq.size(), 4u);
  EXPECT_EQ(seq[1]->Vel, 1);
  EXPECT_EQ(seq[1]->Tempo, 1);
  EXPECT_EQ(seq[3]->Vel, 2);
  EXPECT_EQ(seq[3]->Tempo, -1);
  EXPECT_EQ(seq[3]->NLength, 6);
  EXPECT_EQ(song.SeqSpec[seq[3]->Pointr].size(), 6u);
}

TEST(MidiReader, TextsAreCutConvertedAndNameTracks) {
  std::string longText(12000, 'x');
  SmfBuilder smf;
  smf.Track()
      .Text(0, 1, "first text")
      .Text(0, 5, longText)
      .Text(0, 5, std::string("line\r\nnext\n\xE9"))
      .Text(0, 2, "(c)")
      .NoteOn(7, 0, 60, 100)
      .NoteOff(10, 0, 60);
  smf.Track().TrackName(0, "Bass").TrackName(0, "Bass 2").Text(0, 1, "not a name");
  TMidiIO song;
  ASSERT_TRUE(ReadSmfBytes(song, smf.Bytes()));
  ASSERT_EQ(song.TextMessages.Count(), 5);
  EXPECT_EQ(song.GetMessage(1).size(), 10001u);
  EXPECT_EQ(song.GetMessage(2), "line\\ next\\\xC3\xA9");
  const auto notes = Events(song, 1, kNoteOn);
  ASSERT_EQ(notes.size(), 1u);  // the event after the long text is read correctly
  EXPECT_EQ(notes[0]->When, 7);
  const auto lyric = Events(song, 1, kMeta, 5);
  ASSERT_EQ(lyric.size(), 2u);
  EXPECT_EQ(song.TextMessages.L[lyric[0]->Pointr].Obj, lyric[0]);
  EXPECT_EQ(song.TrackInfo[1].TrName, "first text");
  EXPECT_EQ(song.TrackInfo[2].TrName, "Bass 2");
  EXPECT_EQ(Events(song, 2, kMeta, 3).size(), 2u);
}

TEST(MidiReader, TheLastKeySignatureDecides) {
  struct Case {
    int sharps, minor, tonic, mode;
  } const cases[] = {{2, 0, 2, 0}, {-3, 1, 0, 3}, {-1, 0, 5, 0}, {3, 1, 6, 3}, {1, 2, 0, 0}};
  for (const auto& c : cases) {
    SmfBuilder smf;
    smf.Track().KeySignature(0, 4, 0).KeySignature(0, c.sharps, c.minor);
    TMidiIO song;
    ASSERT_TRUE(ReadSmfBytes(song, smf.Bytes()));
    EXPECT_EQ(song.KeySignature.Tonic, c.tonic) << c.sharps << " " << c.minor;
    EXPECT_EQ(song.KeySignature.Mode, c.mode) << c.sharps << " " << c.minor;
    const auto keys = Events(song, 1, kMeta, 0x59);
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys[1]->Tempo >> 24, c.sharps);
    EXPECT_EQ((keys[1]->Tempo >> 16) & 0xFF, c.minor);
  }
}

TEST(MidiReader, TimeSignaturesAndTempos) {
  SmfBuilder smf;
  smf.Track().TimeSignature(0, 6, 3).Tempo(0, 600000).Tempo(0, 0).Tempo(96, 300000).TimeSignature(0, 3, 11);
  TMidiIO song;
  DebugCapture debug;
  ASSERT_TRUE(ReadSmfBytes(song, smf.Bytes()));
  EXPECT_EQ(song.BarSize, 6);
  EXPECT_EQ(song.BeatSize, 8);
  EXPECT_EQ(song.MidiTempo, 600000);
  EXPECT_TRUE(debug.Contains("Tempo = 0? Hey..."));
  const auto tempos = Events(song, 1, kMeta, 0x51);
  ASSERT_EQ(tempos.size(), 2u);  // the tempo 0 is not a tempo
  EXPECT_EQ(tempos[1]->Tempo, 300000);
  const auto sigs = Events(song, 1, kMeta, 0x58);
  ASSERT_EQ(sigs.size(), 1u);  // a denominator of 2^11 is ignored
  EXPECT_EQ(static_cast<uint32_t>(sigs[0]->Tempo), 0x06031808u);
}

TEST(MidiReader, AFileWithoutTempoGetsTheDefault) {
  SmfBuilder smf;
  smf.Track().Tempo(0, 0).NoteOn(0, 0, 60, 1).NoteOff(1, 0, 60);
  TMidiIO song;
  ASSERT_TRUE(ReadSmfBytes(song, smf.Bytes()));
  EXPECT_EQ(song.MidiTempo, 500000);
}

TEST(MidiReader, ShortAndOverlongMetaEventsAreBounded) {
  SmfBuilder smf;
  smf.Track()
      .Meta(0, 0x51, Bytes({0x07, 0xA1}))       // tempo of two bytes
      .Meta(0, 0x58, Bytes({4, 2}))             // time signature of two bytes
      .Meta(0, 0x59, Bytes({1}))                // key signature of one byte
      .Meta(0, 0x51, Bytes({0x07, 0xA1, 0x20, 0x99}))  // longer than needed: first three bytes
      .NoteOn(0, 0, 60, 100)
      .NoteOff(5, 0, 60);
  // A text that claims more bytes than the track holds.
  smf.RawChunk(B("\x00\x90\x40\x40\x00\xFF\x01\x8F\xFF\xFF\x7F" "abc"));
  TMidiIO song;
  ASSERT_TRUE(ReadSmfBytes(song, smf.Bytes()));
  const auto tempos = Events(song, 1, kMeta, 0x51);
  ASSERT_EQ(tempos.size(), 1u);
  EXPECT_EQ(tempos[0]->Tempo, 500000);
  EXPECT_TRUE(Events(song, 1, kMeta, 0x58).empty());
  EXPECT_TRUE(Events(song, 1, kMeta, 0x59).empty());
  EXPECT_EQ(Events(song, 1, kNoteOn).size(), 1u);
  ASSERT_EQ(song.numMiditracks, 2);
  EXPECT_EQ(song.GetMessage(0), "abc");
}

TEST(MidiReader, DataBytesAbove7FAfterAStatus) {
  SmfBuilder smf;
  smf.Track()
      .Channel(0, 0x90, 0xC5, 0x40)  // key above 127: dropped
      .Channel(0, 0x80, 0xC5, 0x40)
      .Channel(0, 0x90, 0x40, 0xF0)  // velocity limited
      .Channel(0, 0xB0, 0x07, 0xFF)  // value limited
      .Channel(0, 0xB0, 0x85, 0x10)  // controller number above 127: dropped
      .Channel(0, 0xC0, 0x85)        // program reduced by 127
      .Channel(0, 0xA0, 0x40, 0x80)  // pressure with bit 7: dropped
      .Channel(0, 0xE0, 0xFF, 0xFF)
      .NoteOff(5, 0, 0x40);
  TMidiIO song;
  ASSERT_TRUE(ReadSmfBytes(song, smf.Bytes()));
  const auto notes = Events(song, 1, kNoteOn);
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_EQ(notes[0]->Vel, 127);
  EXPECT_EQ(notes[0]->NLength, 5);
  EXPECT_EQ(Events(song, 1, kNoteOff).size(), 1u);
  auto cc = Events(song, 1, kController);
  std::erase_if(cc, [](const auto* e) { return e->Note == 10; });  // the default pan of the analysis
  ASSERT_EQ(cc.size(), 1u);
  EXPECT_EQ(cc[0]->Vel, 127);
  EXPECT_EQ(Events(song, 1, kProgram)[0]->Note, 6);
  EXPECT_TRUE(Events(song, 1, kPolyPressure).empty());
  EXPECT_EQ(Events(song, 1, kPitchBend)[0]->Tempo, 8191);
}

TEST(MidiReader, ChannelMessageFields) {
  SmfBuilder smf;
  smf.Track(true)
      .Channel(0, 0xE3, 0x00, 0x40)
      .Channel(0, 0xE3, 0x00, 0x00)  // running status
      .Channel(0, 0xD3, 0x33)
      .Channel(0, 0xA3, 0x3C, 0x22)
      .Program(0, 9, 10)
      .Raw(Bytes({0x00, 0xF8}))  // a single-byte system message is skipped
      .Program(0, 3, 11);
  TMidiIO song;
  ASSERT_TRUE(ReadSmfBytes(song, smf.Bytes()));
  const auto bends = Events(song, 1, kPitchBend);
  ASSERT_EQ(bends.size(), 2u);
  EXPECT_EQ(bends[0]->Tempo, 0);
  EXPECT_EQ(bends[1]->Tempo, -8192);
  EXPECT_EQ(bends[1]->Chnl, 3);
  EXPECT_EQ(Events(song, 1, kChannelPressure)[0]->Note, 0x33);
  EXPECT_EQ(Events(song, 1, kPolyPressure)[0]->Vel, 0x22);
  const auto programs = Events(song, 1, kProgram);
  ASSERT_EQ(programs.size(), 2u);
  EXPECT_EQ(programs[0]->Vel, 128);  // drum channel
  EXPECT_EQ(programs[1]->Vel, 128);  // the analysis carries the track's bank on
  EXPECT_EQ(song.TrackInfo[1].MidiChnl, 3);  // the last program change decides
  EXPECT_EQ(song.numMiditracks, 1);          // program changes do not mix channels
}

TEST(MidiReader, RunningStatusContinuesAcrossSysExAndMeta) {
  SmfBuilder smf;
  smf.Track().Raw(Bytes({0x00, 0x90, 0x3C, 0x40, 0x00, 0xF0, 0x03, 0x7E, 0x01, 0xF7, 0x00, 0x3E, 0x40,
                         0x00, 0xFF, 0x06, 0x01, 0x6D, 0x00, 0x40, 0x40, 0x10, 0x3C, 0x00}));
  TMidiIO song;
  ASSERT_TRUE(ReadSmfBytes(song, smf.Bytes()));
  const auto notes = Events(song, 1, kNoteOn);
  ASSERT_EQ(notes.size(), 1u);  // 62 and 64 are never closed
  EXPECT_EQ(notes[0]->NLength, 16);
  EXPECT_EQ(song.SysExData.size(), 1u);
}

TEST(MidiReader, SystemExclusiveMessages) {
  std::string body200(199, '\x11');
  body200.push_back('\xF7');
  SmfBuilder smf;
  smf.Track()
      .SysEx(0, body200)
      .SysEx(0, Bytes({0x41, 0x10, 0x42, 0x12, 0x40, 0x1A, 0x15, 0x02, 0x0F, 0xF7}))  // channel 10 drums
      .SysEx(0, Bytes({0x43, 0x20, 0x24, 0x00, 0x05, 0x41, 0xF7}))  // lyric line
      .SysEx(0, Bytes({0x43, 0x20, 0x24, 0x00, 0x01, 0x43, 0xF7}))  // chord
      .SysEx(0, Bytes({0x43, 0x20, 0x24, 0xF7}))  // too short for a subtype
      .Program(0, 10, 3);
  TMidiIO song;
  ASSERT_TRUE(ReadSmfBytes(song, smf.Bytes()));
  EXPECT_TRUE(song.Ch10PlaysDrums);
  EXPECT_FALSE(song.Ch8PlaysDrums);
  ASSERT_EQ(song.SysExData.size(), 4u);
  const auto sx = Events(song, 1, kSysEx);
  ASSERT_EQ(sx.size(), 4u);
  EXPECT_EQ(sx[0]->NLength, 201);
  EXPECT_EQ(song.SysExData[0].size(), 201u);
  EXPECT_EQ(song.SysExData[0].front(), 0xF0);
  EXPECT_EQ(song.SysExData[0].back(), 0xF7);
  EXPECT_EQ(sx[0]->Note, 0xF0);
  EXPECT_EQ(sx[1]->Note, 0xF5);
  EXPECT_EQ(sx[2]->Note, 0xF1);
  EXPECT_EQ(sx[3]->Note, 0xF0);
  EXPECT_EQ(sx[3]->Pointr, 3u);
  EXPECT_EQ(song.SysExLyricsCount, 1);
  EXPECT_EQ(song.SysExChordsCount, 1);
  EXPECT_EQ(Events(song, 1, kProgram)[0]->Vel, 128);
}

// System-exclusive data are read by their declared length, whatever bytes they hold: a status
// byte inside them starts no event.
TEST(MidiReader, SysExIsReadByItsDeclaredLength) {
  SmfBuilder smf;
  smf.Track()
      .NoteOn(0, 0, 60, 100)
      .SysEx(5, Bytes({0x7D, 0x10, 0x91, 0x3C, 0x40, 0x00, 0xF7}))  // a note on of channel 1 inside
      .NoteOff(5, 0, 60)
      .SysEx(0, Bytes({0x7D, 0x80, 0xF7, 0x7F, 0xF7}))  // F7 inside its data is no end
      .NoteOn(6, 0, 62, 100)
      .SysEx(0, Bytes({0x43, 0x12, 0x90}))  // no F7 at its end
      .NoteOff(4, 0, 62);
  TMidiIO song;
  DebugCapture debug;
  ASSERT_TRUE(ReadSmfBytes(song, smf.Bytes()));
  EXPECT_TRUE(debug.Contains("bad sysex"));
  ASSERT_EQ(song.numMiditracks, 1);
  EXPECT_EQ(song.TrackInfo[1].MidiChnl, 0);
  std::vector<std::tuple<int, int, int>> notes;
  for (const TrackDataRec* e : Events(song, 1, kNoteOn)) notes.emplace_back(e->Note, e->When, e->NLength);
  EXPECT_EQ(notes, (std::vector<std::tuple<int, int, int>>{{60, 0, 10}, {62, 16, 4}}));
  ASSERT_EQ(song.SysExData.size(), 2u);
  EXPECT_EQ(song.SysExData[0], (std::vector<uint8_t>{0xF0, 0x7D, 0x10, 0x91, 0x3C, 0x40, 0x00, 0xF7}));
  EXPECT_EQ(song.SysExData[1].size(), 6u);
  const auto sx = Events(song, 1, kSysEx);
  ASSERT_EQ(sx.size(), 2u);
  EXPECT_EQ(sx[0]->When, 5);
  EXPECT_EQ(sx[0]->NLength, 8);

  // A length that runs past the track refuses the message; what came before it stays.
  SmfBuilder cut;
  cut.Track().NoteOn(0, 0, 60, 100).NoteOff(10, 0, 60).Raw(Bytes({0x00, 0xF0, 0x7F, 0x01, 0x02, 0xF7}));
  TMidiIO cutSong;
  DebugCapture cutDebug;
  ASSERT_TRUE(ReadSmfBytes(cutSong, cut.Bytes()));
  EXPECT_TRUE(cutDebug.Contains("bad sysex"));
  EXPECT_TRUE(cutSong.SysExData.empty());
  ASSERT_EQ(Events(cutSong, 1, kNoteOn).size(), 1u);
  EXPECT_EQ(Events(cutSong, 1, kNoteOn)[0]->NLength, 10);
}

TEST(MidiReader, DefaultProgramsOnlyWhereNoTrackSetsOne) {
  SmfBuilder smf;
  smf.Track().Tempo(0, 500000);
  smf.Track().Program(0, 0, 5).NoteOn(10, 0, 60, 100).NoteOff(10, 0, 60);
  smf.Track().NoteOn(10, 0, 64, 100).NoteOff(10, 0, 64);  // same channel, program set by track 2
  smf.Track().NoteOn(10, 2, 64, 100).NoteOff(10, 2, 64);
  smf.Track().NoteOn(10, 3, 64, 100).Program(50, 3, 9).NoteOff(10, 3, 64);  // its program comes late
  TMidiIO song;
  ASSERT_TRUE(ReadSmfBytes(song, smf.Bytes()));
  EXPECT_TRUE(Events(song, 1, kProgram).empty());
  EXPECT_EQ(Events(song, 2, kProgram).size(), 1u);
  EXPECT_TRUE(Events(song, 3, kProgram).empty());
  // The analysis puts the default volume and pan in front of it.
  const auto programs4 = Events(song, 4, kProgram);
  ASSERT_EQ(programs4.size(), 1u);
  const auto* inserted = programs4.front();
  EXPECT_EQ(inserted->Ctrl, kProgram);
  EXPECT_EQ(inserted->When, 0);
  EXPECT_EQ(inserted->Note, 0);
  EXPECT_EQ(inserted->Chnl, 2);
  EXPECT_EQ(inserted->Trck, 4);
  EXPECT_EQ(Events(song, 5, kProgram).size(), 1u);
}

TEST(MidiReader, LateEventsArePulledBackToThreeBarsAfterTheLastNoteOff) {
  SmfBuilder smf;
  smf.Track().NoteOn(0, 0, 60, 100).NoteOff(100, 0, 60).Control(10000, 0, 7, 90).Control(5, 0, 10, 64);
  smf.Track().Control(1000, 1, 7, 90).Control(50, 1, 7, 80);
  TMidiIO song;
  ASSERT_TRUE(ReadSmfBytes(song, smf.Bytes()));
  const int limit = 100 + 3 * 4 * 96;
  for (const auto* e : Events(song, 1, kController)) EXPECT_EQ(e->When, limit);
  auto t2 = Events(song, 2, kController);
  std::erase_if(t2, [](const auto* e) { return e->Note == 10; });  // the default pan of the analysis
  EXPECT_EQ(t2[0]->When, 1000);
  EXPECT_EQ(t2[1]->When, 1050);
}

TEST(MidiReader, RiffRmidWrapping) {
  SmfBuilder smf;
  smf.Track().NoteOn(0, 0, 60, 100).NoteOff(10, 0, 60);
  // Plain, and with an odd-sized LIST chunk (and its pad byte) before the data chunk.
  for (const std::string& before : {std::string(), smf::RiffChunk("LIST", B("INFOICMT\x03\0\0\0abc"))}) {
    TMidiIO song;
    ASSERT_TRUE(ReadSmfBytes(song, smf.Rmid(before))) << song.ReadError;
    EXPECT_EQ(Events(song, 1, kNoteOn).size(), 1u);
  }

  std::string wrongForm = smf.Rmid();
  wrongForm.replace(8, 4, "WAVE");
  TMidiIO other;
  DebugCapture debug;
  EXPECT_FALSE(ReadSmfBytes(other, wrongForm));
  EXPECT_EQ(debug.Last(), "Sonavell cannot currently read this file structure.");
  EXPECT_EQ(other.ReadError, debug.Last());
}

TEST(MidiReader, HeaderFailuresSayWhy) {
  auto header = [](int length, int format, int tracks) {
    std::string body = Bytes({format >> 8, format & 0xFF, tracks >> 8, tracks & 0xFF, 0, 96});
    body.resize(static_cast<size_t>(length), '\0');
    return smf::Chunk("MThd", body);
  };
  struct Case {
    std::string bytes;
    bool ok;
    const char* message;  // the last debug line
  } const cases[] = {
      {"RIFX....", false, "Not a valid MIDI file: no MIDI header (\"MThd\") at byte 0"},
      {"", false, "Not a valid MIDI file: the file is shorter than a MIDI header"},
      {header(5, 1, 1), false, "Not a valid MIDI file: bad header length 5 at byte 4"},
      {header(6, 1, 256), false, "Too many tracks (>255)!"},
      {header(6, 3, 1), false, "Cannot read this kind of file!"},
      {B("MThd\x00\x00"), false, "Not a valid MIDI file: the file ends inside its header"},
      {header(12, 1, 1).substr(0, 16), false, "Not a valid MIDI file: the file ends inside its header"},
      {header(6, 0, 2), true,
       "This file is wrongly encoded as MIDI Type 0 (=one single track) although it contains 2 tracks! It will be "
       "read as a MIDI Type 1 file."},
  };
  for (const auto& c : cases) {
    TMidiIO song;
    DebugCapture debug;
    EXPECT_EQ(ReadSmfBytes(song, c.bytes), c.ok) << c.bytes;
    const auto lines = debug.Lines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0].rfind("Midi read ", 0), 0u);
    EXPECT_TRUE(debug.Contains(c.message)) << c.message;
    EXPECT_EQ(song.ReadError, c.ok ? "" : c.message);
    // The fast reader says the same to its caller, without debug lines.
    TMidiIO fast;
    EXPECT_EQ(ReadSmfBytes(fast, c.bytes, true), c.ok);
    EXPECT_EQ(fast.ReadError, song.ReadError);
  }
}

TEST(MidiReader, ALongerHeaderIsPassedOver) {
  SmfBuilder smf;
  smf.Track().NoteOn(0, 0, 60, 100).NoteOff(10, 0, 60);
  std::string bytes = smf.Bytes();
  // Header length 12: six bytes of a later revision after the division.
  bytes[7] = 12;
  bytes.insert(14, "\x01\x02\x03\x04\x05\x06");
  TMidiIO song;
  ASSERT_TRUE(ReadSmfBytes(song, bytes)) << song.ReadError;
  EXPECT_EQ(song.PPQN, 96);
  ASSERT_EQ(Events(song, 1, kNoteOn).size(), 1u);
  EXPECT_EQ(Events(song, 1, kNoteOn)[0]->NLength, 10);
}

TEST(MidiReader, SmpteDivisionIsAFixedTimeBase) {
  // 25 frames of 40 ticks: 1000 ticks a second; 30 frames of 80: 2400, scaled to 1024.
  struct Case {
    int fps, ticksPerFrame;
    int32_t ppqn;
    uint32_t offDelta;  // three seconds
    int32_t offTick;
  } const cases[] = {{25, 40, 1000, 3000, 3000}, {30, 80, 1024, 7200, 3072}};
  for (const Case& c : cases) {
    SmfBuilder smf(1, static_cast<uint16_t>((256 - c.fps) << 8 | c.ticksPerFrame));
    // The tempo event does not change a fixed time base.
    smf.Track().Tempo(0, 250000).NoteOn(0, 0, 60, 100).NoteOff(c.offDelta, 0, 60);
    TMidiIO song;
    ASSERT_TRUE(ReadSmfBytes(song, smf.Bytes())) << song.ReadError;
    EXPECT_EQ(song.PPQN, c.ppqn);
    EXPECT_EQ(song.MidiTempo, 1000000);
    const auto tempos = Events(song, 1, kMeta, 0x51);
    ASSERT_EQ(tempos.size(), 1u);  // the fixed tempo, kept so that a saved song keeps its timing
    EXPECT_EQ(tempos[0]->Tempo, 1000000);
    EXPECT_EQ(Events(song, 1, kNoteOn)[0]->NLength, c.offTick);
    // Three seconds of music, up to the next whole beat (one second).
    EXPECT_GT(song.GetSongLengthSec(), 2.99f);
    EXPECT_LE(song.GetSongLengthSec(), 4.01f);
  }
  // 29 stands for 29.97 frames a second.
  SmfBuilder drop(1, static_cast<uint16_t>((256 - 29) << 8 | 4));
  drop.Track().NoteOn(0, 0, 60, 100).NoteOff(116, 0, 60);
  TMidiIO song;
  ASSERT_TRUE(ReadSmfBytes(song, drop.Bytes()));
  EXPECT_EQ(song.PPQN, 116);
  EXPECT_EQ(song.MidiTempo, 967634);
}

TEST(MidiReader, FilesThatCannotBeOpenedSayWhy) {
  test::TempDir dir;
  TMidiIO song;
  {
    DebugCapture debug;
    EXPECT_FALSE(song.ReadFile((dir / "none.mid").string()));
    EXPECT_EQ(debug.Lines().size(), 1u);  // a missing file is the caller's to report
    EXPECT_NE(song.ReadError.find("No such file or directory"), std::string::npos) << song.ReadError;
  }
  // A folder, and a FIFO (which must not block the reader).
  const auto fifo = dir / "fifo.mid";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  for (const auto& [path, reason] : {std::pair{dir.Path(), "Is a directory"}, std::pair{fifo, "Not a regular file"}}) {
    DebugCapture debug;
    EXPECT_FALSE(song.ReadFile(path.string()));
    EXPECT_EQ(debug.Last(), std::string("TFileStream.Create failed: ") + reason);
    EXPECT_EQ(song.ReadError, "Cannot open file \"" + path.string() + "\". " + reason);
    EXPECT_FALSE(song.ReadFileFast(path.string()));
  }
}

// A song followed by junk beyond the bound is refused before a byte of it is scanned (a sparse
// file: no disk is used).
TEST(MidiReader, AFileLargerThanASongCanHoldIsRefusedUnread) {
  test::TempDir dir;
  SmfBuilder smf;
  smf.Track().NoteOn(0, 0, 60, 100).NoteOff(10, 0, 60);
  const auto path = dir / "junk.mid";
  test::WriteWholeFile(path, smf.Bytes());
  ASSERT_EQ(::truncate(path.c_str(), static_cast<off_t>(TMidiIO::kMaxSongFileBytes + 1)), 0);
  TMidiIO song, fast;
  EXPECT_FALSE(song.ReadFile(path.string()));
  EXPECT_EQ(song.ReadError, "Cannot read file \"" + path.string() + "\". It is larger than 64 MB, more than a song can hold");
  EXPECT_FALSE(fast.ReadFileFast(path.string()));
}

TEST(MidiReader, RecordsTheFileAttributes) {
  test::TempDir dir;
  SmfBuilder smf;
  smf.Track().NoteOn(0, 0, 60, 100).NoteOff(10, 0, 60);
  const auto path = dir / "a.mid";
  test::WriteWholeFile(path, smf.Bytes());
  ::chmod(path.c_str(), 0444);
  TMidiIO song;
  ASSERT_TRUE(song.ReadFile(path.string()));
  EXPECT_EQ(song.Filename, path.string());
  EXPECT_TRUE(song.isReadOnly);
  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(std::chrono::duration_cast<std::chrono::seconds>(song.File_Age.time_since_epoch()).count(), st.st_mtim.tv_sec);
}

TEST(MidiReader, FindsTrackChunksPastJunkAndSkipsSem1) {
  SmfBuilder smf;
  smf.RawChunk("xxxx", "SEM1");
  smf.Track().NoteOn(0, 0, 60, 100).NoteOff(10, 0, 60);
  smf.Between("garbage MTr");
  smf.RawChunk(B("\x00\x91\x40\x40\x0A\x81\x40\x00\x00\xFF\x2F\x00"), "MTrk");
  TMidiIO song;
  ASSERT_TRUE(ReadSmfBytes(song, smf.Bytes()));
  ASSERT_EQ(song.numMiditracks, 2);
  EXPECT_EQ(song.TrackInfo[2].MidiChnl, 1);
  EXPECT_EQ(Events(song, 2, kNoteOn)[0]->NLength, 10);
}

TEST(MidiReader, FastReadingKeepsTheTimingOfAFullRead) {
  // Three format 2 sequences, each ending on an event the fast reader does not keep (a SysEx, a
  // text), with a note closed by all-notes-off, a velocity-0 note on and a long last note: the
  // song's length in the file tab is the one the window shows.
  SmfBuilder smf(2);
  smf.Track().Tempo(0, 400000).Text(0, 1, "t").NoteOn(0, 0, 60, 100).Channel(0, 0x90, 61, 0).NoteOn(0, 0, 64, 90)
      .Control(300, 0, 123, 0).NoteOff(400, 0, 60).XfChord(0, 0x32, 8).SysEx(50, Bytes({0x7E, 0xF7}));
  smf.Track().NoteOn(20, 0, 62, 100).NoteOff(96, 0, 62).Text(400, 1, "late");
  smf.Track().NoteOn(0, 0, 65, 100).NoteOff(1000, 0, 65);
  TMidiIO song, fast;
  ASSERT_TRUE(ReadSmfBytes(song, smf.Bytes()));
  DebugCapture debug;
  ASSERT_TRUE(ReadSmfBytes(fast, smf.Bytes(), true));
  // No reader messages (the analysis may still report the merged sequences' order).
  for (const auto& line : debug.Lines()) EXPECT_EQ(line.find("Midi read"), std::string::npos) << line;
  EXPECT_EQ(fast.TextMessages.Count(), 0);
  EXPECT_TRUE(fast.SysExData.empty());
  EXPECT_TRUE(fast.Chords.empty());
  EXPECT_EQ(fast.MidiTempo, 400000);
  EXPECT_EQ(fast.FirstNoteAt, INT32_MAX);

  ASSERT_EQ(fast.numMiditracks, song.numMiditracks);
  for (int t = 1; t <= song.numMiditracks; ++t) {
    std::vector<std::pair<int32_t, int32_t>> full, quick;
    for (const auto* e : Events(song, t, kNoteOn)) full.emplace_back(e->When, e->NLength);
    for (const auto* e : Events(fast, t, kNoteOn)) quick.emplace_back(e->When, e->NLength);
    EXPECT_EQ(quick, full) << "track " << t;
    EXPECT_EQ(Events(fast, t, kNoteOff).size(), Events(song, t, kNoteOff).size()) << "track " << t;
  }
  const auto notes = Events(song, 2, kNoteOn);
  ASSERT_EQ(notes.size(), 4u);
  EXPECT_EQ(notes[1]->NLength, 300);  // closed by all notes off
  EXPECT_EQ(notes.back()->NLength, 1000);
  EXPECT_GT(notes.back()->When, 1000);  // the third sequence starts after the second one's text
  EXPECT_EQ(fast.lastNoteEnd, song.lastNoteEnd);
  EXPECT_EQ(fast.SongLengthSec, song.SongLengthSec);
}

TEST(MidiReader, MissingStatusByteSkipsTheEvent) {
  SmfBuilder smf;
  smf.RawChunk(Bytes({0x00, 0x40, 0x00, 0x90, 0x3C, 0x40, 0x05, 0x3C, 0x00, 0x00, 0xFF, 0x2F, 0x00}));
  TMidiIO song;
  DebugCapture debug;
  ASSERT_TRUE(ReadSmfBytes(song, smf.Bytes()));
  EXPECT_TRUE(debug.Contains("Missing status byte"));
  const auto notes = Events(song, 1, kNoteOn);
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_EQ(notes[0]->NLength, 5);  // closed through running status
}

// Damaged files: each read finishes (true or false) without a crash, a hang or a read past the data.
TEST(MidiReader, DamagedFilesFinish) {
  const std::string header = smf::HeaderChunk(1, 1, 96);
  SmfBuilder good;
  good.Track().Tempo(0, 500000).NoteOn(0, 0, 60, 100).SysEx(0, Bytes({0x7E, 0x7F, 0xF7})).NoteOff(10, 0, 60);
  const std::string whole = good.Bytes();
  std::vector<std::string> files = {
      header + B("MTrk\xFF\xFF\xFF\xFF\x00\x90"),                         // huge chunk length
      header + B("MTrk\x00\x00\x00\x10\x00"),                             // truncated chunk
      header + B("MTrk\x00\x00\x00\x08\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF"),  // endless delta
      header + B("MTrk\x00\x00\x00\x08\x00\xFF\x01\xFF\xFF\xFF\xFF\xFF"),  // endless meta length
      header + B("MTrk\x00\x00\x00\x05\x00\xF0\x03\x01\x02"),             // SysEx without its end
      header + B("MTrk\x00\x00\x00\x07\x00\xF0\x20\x24\xF7\x00\x00"),     // five-byte SysEx
      header + B("MTrk\x00\x00\x00\x06\x00\x90\xFF\xFF\xFF\xFF"),         // bytes above 7F
      header + B("MTrk\x00\x00\x00\x04\x00\xFF\x51\x03"),                 // tempo cut short
      smf::HeaderChunk(2, 3, 0) + B("MTrk\x00\x00\x00\x04\x00\x90\x3C\x40"),  // division 0, format 2
      smf::HeaderChunk(1, 255, 1) + "MTrk",
      B("RIFF\x10\x00\x00\x00RMIDdata"),
      B("RIFF\x10\x00\x00\x00RMIX"),
  };
  for (size_t cut = 1; cut < whole.size(); cut += 3) files.push_back(whole.substr(0, cut));
  for (const auto& bytes : files) {
    TMidiIO song;
    DebugCapture debug;
    ReadSmfBytes(song, bytes);
    TMidiIO fast;
    ReadSmfBytes(fast, bytes, true);
    EXPECT_LE(song.numMiditracks, kMaxTracks);
  }
}

}  // namespace
}  // namespace sv
