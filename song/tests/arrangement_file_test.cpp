/*
 * Checks that a song saved as an arrangement (an INI file with hex blocks of event records) comes
 * back with the same notes, texts, chords, programs and bus settings, and that bad files are
 * refused or read only as far as they make sense. Most tests build a small MIDI file in memory,
 * read it into the fixture's song, save that to out.svl in a temporary directory, and then look at
 * the INI keys or read the file into a second song. Settings outside the song pass through
 * FakeArrangementSettings, where bus slot 0 is the master and slot n + 1 is channel n. The tests
 * on damaged input write the INI text themselves, with Record, OneBlock and TrackFile putting
 * single event records together byte by byte.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "common/debug_out.h"
#include "common/ini_file.h"
#include "common/number_text.h"
#include "common/user_dialogs.h"
#include "song/arrangement_length.h"
#include "song/arrangement_tracks.h"
#include "song/channel_tables.h"
#include "song/midi_io.h"
#include "song/tests/arrangement_fake_settings.h"
#include "song/tests/fake_save_host.h"
#include "song/tests/smf_builder.h"

namespace sv {
namespace {

using test::FakeArrangementSettings;

// Gives each test its own directory, song and settings, since the framework makes a new fixture
// object per test; nothing written or preset in one test reaches the next through these members.
class Arrangement : public ::testing::Test {
 protected:
  // The separator is set program-wide, not in the fixture. Clearing it here works even when a
  // failed ASSERT leaves the test body early, so later tests do not write their numbers with a
  // comma.
  void TearDown() override { SetUserDecimalSeparatorForTesting(0); }

  // Reads a built MIDI file and saves it as out.svl; returns the file's INI.
  TIniFile SaveOf(const std::string& smf) {
    // EXPECT does not stop the helper, and ASSERT could not be used here: it returns without a
    // value, which a function returning a TIniFile does not allow.
    EXPECT_TRUE(test::ReadSmfBytes(song, smf));
    return Save();
  }
  // Saves without asking for a name, then loads the result from disk, so the checks see what was
  // really written and not what the song holds in memory.
  TIniFile Save() {
    EXPECT_TRUE(song.SaveArr(settings, false, path()));
    TIniFile ini;
    EXPECT_TRUE(ini.LoadFromFile(path()));
    return ini;
  }
  std::string path() const { return (dir / "out.svl").string(); }

  test::TempDir dir;
  TMidiIO song;
  FakeArrangementSettings settings;
};

// Installs itself as the program's dialogs while it lives and keeps what they were asked to show.
struct RecordingDialogs : IUserDialogs {
  RecordingDialogs() { SetUserDialogs(this); }
  // The dialogs are registered by address, so a local object has to take itself out before it
  // goes.
  ~RecordingDialogs() override { SetUserDialogs(nullptr); }
  void ShowInfoBox(const std::string& text, bool isError) override { shown.push_back({text, isError}); }
  DialogResult ShowYesNo(const std::string&) override { return DialogResult::No; }
  DialogResult ShowYesNoCancel(const std::string&) override { return DialogResult::Cancel; }
  std::vector<std::pair<std::string, bool>> shown;
};

// Collects the events of one kind, track by track from track 1, in the order each track holds
// them. The pointers belong to the song: they must not be used once the song is gone or its events
// are replaced.
std::vector<const TrackDataRec*> EventsOf(const TMidiIO& s, uint8_t ctrl) {
  std::vector<const TrackDataRec*> out;
  for (int t = 1; t <= s.numMiditracks; ++t)
    for (const auto& e : s.TrackInfo[static_cast<size_t>(t)].Data)
      if (e->Ctrl == ctrl) out.push_back(e.get());
  return out;
}

// Three tracks but only two channels: the tempo track has no channel events, so it counts in
// NumTracks and in the mute/solo string but gets no channel section.
TEST_F(Arrangement, OnlyTheChannelsOfTracksGetSections) {
  test::SmfBuilder b(1, 96);
  b.Track().Tempo(0, 500000);
  b.Track().NoteOn(0, 0, 60, 100).NoteOff(96, 0, 60);
  b.Track().NoteOn(0, 9, 36, 100).NoteOff(96, 9, 36);
  ASSERT_TRUE(test::ReadSmfBytes(song, b.Bytes()));
  // Taken before saving, because a save can point Filename at the arrangement it wrote.
  const std::string midiName = song.Filename;
  const TIniFile ini = Save();
  std::vector<std::string> channels;
  // Keeps only names such as "ChnlSet9": the plug-in lists ("ChnlSet9VSTEffects") and the shared
  // "ChnlSet" section also start with that prefix.
  for (const auto& s : ini.ReadSections())
    if (s.rfind("ChnlSet", 0) == 0 && s.find("VST") == std::string::npos && s != "ChnlSet") channels.push_back(s);
  EXPECT_EQ(channels, (std::vector<std::string>{"ChnlSet0", "ChnlSet9"}));
  EXPECT_EQ(ini.ReadInteger("MainSet", "NumTracks", 0), 3);
  // One digit per track, hence three zeros for three tracks with neither mute nor solo.
  EXPECT_EQ(ini.ReadString("MainSet", "TracksMuteSolo", ""), "000");
  EXPECT_EQ(ini.ReadInteger("MainSet", "Version", 0), 2);
  EXPECT_EQ(ini.ReadString("MainSet", "Orig MIDI file", ""), midiName);
}

// Shows how the event data is cut into blocks. A note record takes 12 bytes, so 400 notes make
// 4800 bytes, split as 4104 + 696, which is 342 + 58 whole records; no record is torn across two
// blocks.
TEST_F(Arrangement, FourHundredNotesMakeTwoBlocks) {
  song.numMiditracks = 1;
  song.TrackInfo[1].MidiChnl = 0;
  for (int i = 0; i < 400; ++i) {
    TrackDataRec e;
    // Starts 11 ticks apart with a length of 10 leave a gap of one tick, so no note overlaps the
    // next on the same key.
    e.When = i * 11;
    e.Ctrl = kNoteOn;
    e.Note = 60;
    e.Vel = 100;
    e.Chnl = 0;
    e.NLength = 10;
    song.AppendEvent(1, e);
  }
  const TIniFile ini = Save();
  // The number of blocks comes first, then the size of each in bytes, not in hex digits. 341
  // records would be 4092 bytes; 4104 is the first multiple of 12 past 4096.
  EXPECT_EQ(ini.ReadString("MidiTrack1", "NumBlocks", ""), "2,4104,696");
  // Twice the 400 stored records: a note counts for its note on and its note off, although only
  // one record with a length is written.
  EXPECT_EQ(ini.ReadInteger("MidiTrack1", "Data size", 0), 800);
  // Hex takes two digits per byte, so 4104 bytes become 8208 characters.
  EXPECT_EQ(ini.ReadString("MidiTrack1", "Block000", "").size(), 4104u * 2);
  // Record 342 (tick 3762 = 0x0EB2) opens the second block.
  EXPECT_EQ(ini.ReadString("MidiTrack1", "Block001", "").substr(0, 24), "B20E0000" "90643C00" "0A000000");
}

// The broad round trip: tempo, time signature, track name, lyrics, a chord, a program with its
// bank and the notes are saved together and compared after a read into a new song.
TEST_F(Arrangement, SaveAndReadKeepNotesLyricsChordsAndBanks) {
  test::SmfBuilder b(1, 96);
  // The second number of a time signature is a power of two, as in MIDI files: 3 and 3 mean 3/8,
  // which the read must give back as BarSize 3 and BeatSize 8.
  b.Track().Tempo(0, 400000).TimeSignature(0, 3, 3).Text(0, 5, "@T title");
  auto& t = b.Track().TrackName(0, "Piano");
  t.Control(0, 0, 0, 8).Program(0, 0, 5);
  const char* words[] = {"one ", "two ", "three ", "four ", "five ", "six "};
  // Times are steps from the event before. Only the first word waits 96 ticks; each later one
  // falls on the previous note's end, so note i starts at 96 + 48 * i together with its word.
  for (int i = 0; i < 6; ++i) t.Text(i == 0 ? 96 : 0, 5, words[i]).NoteOn(0, 0, 60 + i, 90).NoteOff(48, 0, 60 + i);
  ASSERT_TRUE(test::ReadSmfBytes(song, b.Bytes()));
  // The checks below rest on the reader having taken text type 5 as the lyrics.
  ASSERT_EQ(song.LyricsNote, 5);
  song.Chords.push_back(std::make_unique<TChord>(TChord{"m7", "", -1, 6, -1}));
  TrackDataRec chord;
  chord.When = 96;
  chord.Ctrl = kSysEx;
  // A SysEx event with Note 0xF1 and Vel 1 stands for a chord and has no message bytes of its own;
  // Tempo then carries the chord's index in song.Chords.
  chord.Note = 0xF1;
  chord.Vel = 1;
  chord.Tempo = static_cast<int32_t>(song.Chords.size()) - 1;
  song.AppendEvent(2, chord);
  // Remembered as pointers into song, which stays alive until the comparison with the song read
  // back.
  const auto savedNotes = EventsOf(song, kNoteOn);
  const auto savedPrograms = EventsOf(song, kProgram);
  ASSERT_EQ(savedNotes.size(), 6u);
  ASSERT_EQ(savedPrograms.size(), 1u);
  Save();

  // A new song and new settings, so nothing left over from the saved ones can satisfy a check.
  TMidiIO back;
  FakeArrangementSettings fresh;
  ASSERT_TRUE(back.ReadArr(fresh, path()));
  EXPECT_EQ(back.midiType, 3);
  EXPECT_EQ(back.Filename, path());
  EXPECT_EQ(back.TrackInfo[2].TrName, "Piano");
  EXPECT_EQ(back.MidiTempo, 400000);
  EXPECT_EQ(back.BarSize, 3);
  EXPECT_EQ(back.BeatSize, 8);

  const auto notes = EventsOf(back, kNoteOn);
  const auto offs = EventsOf(back, kNoteOff);
  ASSERT_EQ(notes.size(), 6u);
  ASSERT_EQ(offs.size(), 6u);
  for (size_t i = 0; i < notes.size(); ++i) {
    EXPECT_EQ(notes[i]->When, savedNotes[i]->When);
    EXPECT_EQ(notes[i]->Note, savedNotes[i]->Note);
    EXPECT_EQ(notes[i]->NLength, savedNotes[i]->NLength);
    // The file stores a note as start and length, and the reader makes the note off from them: the
    // first note starts at 96 with length 48, so its note off must lie at 144.
    EXPECT_EQ(offs[i]->When, notes[i]->When + notes[i]->NLength);
    EXPECT_EQ(offs[i]->Note, notes[i]->Note);
    EXPECT_EQ(offs[i]->Chnl, 0);
  }

  EXPECT_EQ(back.LyricsNote, 5);
  ASSERT_EQ(back.NumLines, 6);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(back.LyricsText[static_cast<size_t>(i)].Text, words[i]);
  // The "@" text is kept, as the other text type.
  bool atText = false;
  for (const auto* e : EventsOf(back, kMeta))
    if ((e->Note == 1 || e->Note == 5) && back.GetMessage(e->Pointr) == "@T title") atText = e->Note == 1;
  EXPECT_TRUE(atText);

  ASSERT_EQ(back.Chords.size(), 1u);
  const TChord& c = *back.Chords[0];
  EXPECT_EQ(c.x1, "m7");
  EXPECT_EQ(c.x2, "");
  EXPECT_EQ(c.ct, -1);
  EXPECT_EQ(c.nn1, 6);
  EXPECT_EQ(c.nn2, -1);
  // The chord gets a message of its own, so a later MIDI save writes its chord and no other SysEx.
  const auto sysex = EventsOf(back, kSysEx);
  ASSERT_EQ(sysex.size(), 1u);
  // The index is checked before it is used, so a chord without a message fails the test instead of
  // reading past the array.
  ASSERT_LT(sysex[0]->Pointr, back.SysExData.size());
  const auto& msg = back.SysExData[sysex[0]->Pointr];
  // The six bytes of the message's head are skipped. What follows is the chord's name as text,
  // with root 6 spelled "F#" and type "m7", closed by the end byte F7.
  EXPECT_EQ(std::string(msg.begin() + 6, msg.end()), "F#m7\xF7");

  const auto programs = EventsOf(back, kProgram);
  ASSERT_EQ(programs.size(), 1u);
  EXPECT_EQ(programs[0]->Note, savedPrograms[0]->Note);
  EXPECT_EQ(programs[0]->Vel, savedPrograms[0]->Vel);  // the stored bank stays
  EXPECT_EQ(programs[0]->Vel, 8);
}

// A MIDI file saved from an arrangement carries what one saved from the song does: the title of
// a first track that holds nothing else, the tracks' names (none for a track the reader named),
// and the song's own programs, the chosen ones only when asked for.
TEST_F(Arrangement, AMidiSaveOfAnArrangementKeepsNamesAndTheSongsPrograms) {
  test::SmfBuilder b(1, 96);
  b.Track().TrackName(0, "My Title");
  b.Track().TrackName(0, "Piano").Program(0, 0, 5).NoteOn(0, 0, 60, 100).NoteOff(96, 0, 60);
  b.Track().NoteOn(0, 1, 40, 100).NoteOff(96, 1, 40);
  ASSERT_TRUE(test::ReadSmfBytes(song, b.Bytes()));
  ASSERT_EQ(song.ChnlProgs[0].size(), 1u);
  // The event in the track still says program 5. With two different numbers the checks below can
  // tell the song's own program from the chosen one.
  song.ChnlProgs[0][0].Prst = 7;  // another program chosen for the channel
  Save();

  TMidiIO back;
  FakeArrangementSettings fresh;
  ASSERT_TRUE(back.ReadArr(fresh, path()));
  ASSERT_EQ(back.numMiditracks, 3);
  EXPECT_EQ(back.TrackInfo[1].TrName, "My Title");
  EXPECT_EQ(back.TrackInfo[2].TrName, "Piano");
  // The third track was built without a name; this one comes from the reader and must not be
  // written as if the song had it.
  EXPECT_EQ(back.TrackInfo[3].TrName, "Track 3");
  const auto programs = EventsOf(back, kProgram);
  // Looks the event up by channel instead of taking the first, so the check does not depend on
  // programs of other channels.
  const auto piano = std::find_if(programs.begin(), programs.end(), [](const TrackDataRec* e) { return e->Chnl == 0; });
  ASSERT_NE(piano, programs.end());
  EXPECT_EQ((*piano)->Note, 5);  // the song's own
  ASSERT_EQ(back.ChnlProgs[0].size(), 1u);
  EXPECT_EQ(back.ChnlProgs[0][0].Prst, 7);  // what plays and what a save of the programs writes

  for (const bool chosen : {false, true}) {
    // Read again for each pass, so the second save does not start from what the first one may have
    // changed.
    TMidiIO arranged;
    ASSERT_TRUE(arranged.ReadArr(fresh, path()));
    test::FakeSaveHost host;
    arranged.Filename = (dir / "from_arr.mid").string();
    ASSERT_TRUE(arranged.SaveFile(host, false, false, false, false, chosen, false));
    const std::string bytes = test::ReadWholeFile(dir / "from_arr.mid");
    size_t names = 0;
    // FF 03 opens a track name in a MIDI file. Counting it in the raw bytes gives 2, for "My
    // Title" and "Piano"; reading the file back could not show this, as the reader names the third
    // track anyway.
    for (size_t at = bytes.find("\xFF\x03"); at != std::string::npos; at = bytes.find("\xFF\x03", at + 1)) ++names;
    EXPECT_EQ(names, 2u) << chosen;
    // C0 is a program change on channel 0 and the next byte is the program. Both directions are
    // checked: the wanted number is there and the other one is not.
    EXPECT_NE(bytes.find(std::string("\xC0") + static_cast<char>(chosen ? 7 : 5)), std::string::npos) << chosen;
    EXPECT_EQ(bytes.find(std::string("\xC0") + static_cast<char>(chosen ? 5 : 7)), std::string::npos) << chosen;
    TMidiIO written;
    ASSERT_TRUE(written.ReadFile((dir / "from_arr.mid").string()));
    EXPECT_EQ(written.TrackInfo[1].TrName, "My Title") << chosen;
    EXPECT_EQ(written.TrackInfo[2].TrName, "Piano") << chosen;
    // The written file holds no name for this track, so the same default appears again.
    EXPECT_EQ(written.TrackInfo[3].TrName, "Track 3") << chosen;
  }
}

// What the MIDI reader takes from a song comes back from its arrangement: XF chords (sequencer
// events) and time signatures down to 1024th notes.
TEST_F(Arrangement, XfChordsAndFineTimeSignaturesSurvive) {
  test::SmfBuilder b(1, 96);
  // The exponents 8 and 10 give beats of 256th and 1024th notes. The second signature, 5/1024,
  // starts 384 ticks after the first.
  b.Track().Tempo(0, 500000).TimeSignature(0, 3, 8).TimeSignature(96 * 4, 5, 10);
  b.Track()
      .XfChord(0, smf::XfChordRoot(2, 3), 8)
      .NoteOn(0, 0, 62, 90)
      .XfChord(96, smf::XfChordRoot(7, 2), 0)
      .NoteOff(0, 0, 62)
      .NoteOn(0, 0, 59, 90)
      .NoteOff(96 * 8, 0, 59);
  ASSERT_TRUE(test::ReadSmfBytes(song, b.Bytes()));
  // Makes sure the MIDI reader took both chords and both signatures; otherwise the comparisons
  // after the round trip would prove nothing.
  ASSERT_EQ(song.Chords.size(), 2u);
  ASSERT_EQ(song.TimeSignature.size(), 2u);
  Save();

  TMidiIO back;
  FakeArrangementSettings fresh;
  ASSERT_TRUE(back.ReadArr(fresh, path()));
  ASSERT_EQ(back.Chords.size(), song.Chords.size());
  for (size_t i = 0; i < song.Chords.size(); ++i) {
    EXPECT_EQ(back.Chords[i]->x1, song.Chords[i]->x1) << i;
    EXPECT_EQ(back.Chords[i]->ct, song.Chords[i]->ct) << i;
    EXPECT_EQ(back.Chords[i]->nn1, song.Chords[i]->nn1) << i;
  }
  size_t chordEvents = 0;
  // An XF chord is a meta event 0x7F with Vel 1 and the chord's index in Tempo. The test for a
  // negative index comes before the cast, which would turn -1 into a huge number.
  for (const auto* e : EventsOf(back, kMeta))
    if (e->Note == 0x7F && e->Vel == 1 && e->Tempo >= 0 && static_cast<size_t>(e->Tempo) < back.Chords.size())
      ++chordEvents;
  EXPECT_EQ(chordEvents, 2u);
  ASSERT_EQ(back.TimeSignature.size(), 2u);
  EXPECT_EQ(back.TimeSignature[0].BeatLen, 256);
  EXPECT_EQ(back.TimeSignature[1].BeatsPerBar, 5);
  EXPECT_EQ(back.TimeSignature[1].BeatLen, 1024);
  // BarSize and BeatSize match the first signature, 3/256, not the later one.
  EXPECT_EQ(back.BarSize, 3);
  EXPECT_EQ(back.BeatSize, 256);
}

// Here the lyrics hang on controller 31 events instead of text events. The words are kept in the
// song's lyric list, so the arrangement has to store each word with its controller event.
TEST_F(Arrangement, ControllerLyricsTravelAsText) {
  test::SmfBuilder b(1, 96);
  b.Track().NoteOn(0, 0, 60, 90).Control(0, 0, 31, 1).NoteOff(48, 0, 60).Control(0, 0, 31, 2);
  ASSERT_TRUE(test::ReadSmfBytes(song, b.Bytes()));
  // 176 is 0xB0, the control change status byte, where the other tests have the text type 5.
  song.LyricsNote = 176;
  auto ccs = EventsOf(song, kController);
  // Leaves only controller 31, so other controller events cannot upset the count or the two
  // indexes below.
  std::erase_if(ccs, [](const TrackDataRec* e) { return e->Note != 31; });
  ASSERT_EQ(ccs.size(), 2u);
  // Emptied first, so that "Hal" becomes lyric 0 whatever the reader had collected.
  song.NumLines = 0;
  song.LyricsText.clear();
  // EventsOf hands out const pointers, but the events themselves are not const, so casting that
  // away to change them is allowed.
  song.AddLyric(const_cast<TrackDataRec*>(ccs[0]), "Hal");
  const_cast<TrackDataRec*>(ccs[1])->NLength = 5;  // no lyric there: the event is left out
  Save();

  TMidiIO back;
  ASSERT_TRUE(back.ReadArr(settings, path()));
  auto lyricCcs = EventsOf(back, kController);
  std::erase_if(lyricCcs, [](const TrackDataRec* e) { return e->Note != 31; });
  // One of the two events is left: the one whose lyric exists.
  EXPECT_EQ(lyricCcs.size(), 1u);
  ASSERT_GE(back.NumLines, 1);
  EXPECT_EQ(back.LyricsText[0].Text, "Hal");
}

// Texts and track names keep the bound of a song's texts, as a MIDI file's do (a syllable of
// megabytes would hold the window while it is measured); a name is cut between characters, and
// the events after a long text are read as they stand.
TEST_F(Arrangement, TextsAndNamesKeepTheBoundOfASongsTexts) {
  test::SmfBuilder b(1, 96);
  b.Track().Tempo(0, 500000);
  auto& t = b.Track().TrackName(0, "Piano");
  for (int i = 0; i < 6; ++i) t.Text(i == 0 ? 96 : 0, 5, "la ").NoteOn(0, 0, 60 + i, 90).NoteOff(48, 0, 60 + i);
  ASSERT_TRUE(test::ReadSmfBytes(song, b.Bytes()));
  ASSERT_EQ(song.LyricsNote, 5);
  // Replaced after the MIDI read, which keeps texts within the bound itself; this way the song to
  // be saved really holds texts that are 5000 bytes too long.
  for (int i = 0; i < song.TextMessages.Count(); ++i) song.TextMessages.Put(i, std::string(TMidiIO::kMaxTextBytes + 5000, 'L'));
  TIniFile ini = Save();
  std::string name;
  for (int i = 0; i < 6000; ++i) name += "\xC3\xA9";  // two bytes each: the bound falls inside one
  // Writing to a section that does not exist would add a new one and leave the track's name alone,
  // so the section is confirmed first.
  ASSERT_TRUE(ini.SectionExists("MidiTrack2"));
  ini.WriteString("MidiTrack2", "Name", name);
  ASSERT_TRUE(ini.SaveToFile(path()));

  TMidiIO back;
  FakeArrangementSettings fresh;
  ASSERT_TRUE(back.ReadArr(fresh, path()));
  // Every character begins at an even offset. The bound is odd, so cutting exactly there would
  // leave half a character; the name must end one byte earlier.
  EXPECT_EQ(back.TrackInfo[2].TrName, name.substr(0, TMidiIO::kMaxTextBytes - 1));
  ASSERT_EQ(back.NumLines, 6);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(back.LyricsText[static_cast<size_t>(i)].Text, std::string(TMidiIO::kMaxTextBytes, 'L'));
  // The notes lie behind the long texts in the block data, so their keys come out right only if
  // the reader steps past each text by its stored length.
  const auto notes = EventsOf(back, kNoteOn);
  ASSERT_EQ(notes.size(), 6u);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(notes[static_cast<size_t>(i)]->Note, 60 + i);
}

// Saving goes into an existing file section by section: a section the save does not know, here
// [Playlist], stays, while those it writes lose their old keys.
TEST_F(Arrangement, SavingOverAFileKeepsWhatItDoesNotWrite) {
  test::WriteWholeFile(path(), "[Playlist]\nEntry=x = y\n[MainSet]\nStale=1\n[ChnlSet0]\nOld=1\n");
  test::SmfBuilder b(1, 96);
  b.Track().NoteOn(0, 0, 60, 100).NoteOff(96, 0, 60);
  const TIniFile ini = SaveOf(b.Bytes());
  // The value contains an equals sign itself; only the first one on the line separates key and
  // value.
  EXPECT_EQ(ini.ReadString("Playlist", "Entry", ""), "x = y");
  EXPECT_FALSE(ini.ValueExists("MainSet", "Stale"));  // sections the save writes start afresh
  EXPECT_FALSE(ini.ValueExists("ChnlSet0", "Old"));
}

// Covers how the target name is found: a MIDI name leads to the dialog, the second argument asks
// for it in any case, and the name typed there is given its extension.
TEST_F(Arrangement, NamesAndTheSaveDialog) {
  test::SmfBuilder b(1, 96);
  b.Track().NoteOn(0, 0, 60, 100).NoteOff(96, 0, 60);
  ASSERT_TRUE(test::ReadSmfBytes(song, b.Bytes()));
  // Kept to show that a cancelled save leaves the song's name alone.
  const std::string original = song.Filename;
  // A MIDI name asks, proposing the same name with ".svl"; cancel writes nothing.
  EXPECT_FALSE(song.SaveArr(settings, false, (dir / "song.mid").string()));
  EXPECT_EQ(settings.proposed, (dir / "song.svl").string());
  EXPECT_FALSE(std::filesystem::exists(dir / "song.svl"));
  EXPECT_EQ(song.Filename, original);

  // The path passed next is already a good .svl name, so the file "chosen.svl" shows both that the
  // flag brought up the dialog and that the missing extension was added.
  settings.answer = (dir / "chosen").string();
  EXPECT_TRUE(song.SaveArr(settings, true, path()));
  EXPECT_TRUE(std::filesystem::exists(dir / "chosen.svl"));
  EXPECT_EQ(song.Filename, (dir / "chosen.svl").string());
  // The dialog still has an answer ready, so this false is not a cancel: an empty name is turned
  // down.
  EXPECT_FALSE(song.SaveArr(settings, false, ""));
}

TEST_F(Arrangement, AnUnwritableTargetIsReportedAndChangesNothing) {
  RecordingDialogs dialogs;
  test::SmfBuilder b(1, 96);
  b.Track().NoteOn(0, 0, 60, 100).NoteOff(96, 0, 60);
  ASSERT_TRUE(test::ReadSmfBytes(song, b.Bytes()));
  // The directory "missing" is not created, so opening the file must fail, whatever rights the
  // user has.
  const std::string target = (dir / "missing" / "a.svl").string();
  const std::string original = song.Filename;
  EXPECT_FALSE(song.SaveArr(settings, false, target));
  ASSERT_EQ(dialogs.shown.size(), 1u);
  // The second sentence is the system's own text for the error, so this check expects its English
  // wording.
  EXPECT_EQ(dialogs.shown[0].first, "Cannot write to file " + target + ". No such file or directory");
  EXPECT_TRUE(dialogs.shown[0].second);
  // A failed save must not leave the song named after a file that does not exist.
  EXPECT_EQ(song.Filename, original);
}

// Saves with a comma as decimal separator and reads with a point. The fields of a value are split
// by semicolons, so "1,5;-30" still has two fields.
TEST_F(Arrangement, BusSettingsRoundTripWithACommaSeparator) {
  SetUserDecimalSeparatorForTesting(',');
  test::SmfBuilder b(1, 96);
  b.Track().NoteOn(0, 3, 60, 100).NoteOff(96, 3, 60);
  ASSERT_TRUE(test::ReadSmfBytes(song, b.Bytes()));
  auto& m = settings.buses[0];
  m.reverb = {3, 0.35f, true};
  m.compressor = {1.5f, -30, 30, 12, 0.004f, 0.25f, true};
  m.chorus = {0.5f, 0.3f, 0.5f, 0.83f, true};
  m.equalizer = {{-3, 0, 6}, true};
  m.loudness = -0.7f;
  // The first name contains a semicolon, the character that also separates the fields, and must
  // come back whole. The second is written to the file like any other and turned down only when it
  // is loaded.
  m.vst = {{"/plug/a;b.so", true, 4}, {"/refused/x.so", false, 0}};
  // Slot 4 is channel 3, the channel of the song's only notes, so its settings are among those
  // saved.
  auto& c3 = settings.buses[4];
  c3.compressor = {0, -20, 10, 4, 0.0125f, 0.5f, false};
  settings.master = {-2, 0.8f, 0.25f, 1.1f};
  settings.strips[3] = {0.75f, -20, 2, false, true, true, "/sf/Other.sf2"};
  settings.useChorus = true;
  const TIniFile ini = Save();
  EXPECT_EQ(ini.ReadString("MainSet", "Compressor", ""), "1,5;-30;30;12;0,004;0,25;1");
  EXPECT_EQ(ini.ReadString("MainSet", "Reverb", ""), "3;0,35;1");
  EXPECT_EQ(ini.ReadString("MainSetVSTEffects", "1", ""), "/refused/x.so;0;0");
  // The tempo factor is stored as a whole percentage: 1.1 becomes 110.
  EXPECT_EQ(ini.ReadInteger("MainSet", "Tempo", 0), 110);
  EXPECT_EQ(ini.ReadInteger("ChnlSet3", "MuteSolo", 0), 2);
  EXPECT_EQ(ini.ReadString("ChnlSet3", "SoundFont", ""), "/sf/Other.sf2");
  EXPECT_TRUE(ini.ReadBool("ChnlSet", "Expanded", false));

  // The file on disk still has its commas, so the reader must accept a separator other than the
  // user's.
  SetUserDecimalSeparatorForTesting('.');  // read by a user with the other separator
  TMidiIO back;
  FakeArrangementSettings read;
  ASSERT_TRUE(back.ReadArr(read, path()));
  const auto& rm = read.buses[0];
  // Compared exactly: the text has to carry enough digits to give the same float again.
  EXPECT_EQ(rm.compressor.Attack, 0.004f);
  EXPECT_EQ(rm.compressor.PreGain, 1.5f);
  EXPECT_TRUE(rm.compressor.Enabled);
  EXPECT_EQ(rm.reverb.Program, 3);
  EXPECT_EQ(rm.reverb.Mix, 0.35f);
  EXPECT_EQ(rm.chorus.Chorus2Fq, 0.83f);
  EXPECT_EQ(rm.equalizer.Gains, (std::array<int32_t, 3>{-3, 0, 6}));
  EXPECT_EQ(rm.loudness, -0.7f);
  // Two plug-ins were saved, but the fake refuses names under "/refused/", so one is left in the
  // chain.
  ASSERT_EQ(rm.vst.size(), 1u);
  EXPECT_EQ(rm.vst[0].FileName, "/plug/a;b.so");
  EXPECT_EQ(rm.vst[0].Program, 4);
  EXPECT_EQ(read.buses[4].compressor.Attack, 0.0125f);
  EXPECT_EQ(read.master.Pitch, -2);
  // This factor went through the percentage, so a difference in the last bits is tolerated.
  EXPECT_FLOAT_EQ(read.master.TempoFactor, 1.1f);
  EXPECT_FLOAT_EQ(read.master.Volume, 0.8f);
  EXPECT_EQ(read.master.Pan, 0.25f);
  EXPECT_TRUE(read.useChorus);
  // A channel's strip values are read into the song's own ChData, not back into the settings they
  // were saved from.
  EXPECT_EQ(back.ChData[3].cVolume, 0.75f);
  EXPECT_EQ(back.ChData[3].cPan, -20);
  EXPECT_EQ(back.ChData[3].cPitch, 2);
  EXPECT_EQ(back.ChData[3].MuteSolo, 2);
  EXPECT_EQ(back.ChData[3].SoundFont, "/sf/Other.sf2");
  // The master's groups are shown as a whole arrangement being read.
  EXPECT_FALSE(read.masterGroupsShown.empty());
  EXPECT_TRUE(std::all_of(read.masterGroupsShown.begin(), read.masterGroupsShown.end(),
                          [](const auto& g) { return g.second; }));
}

// One plug-in of the master and one of channel 0 are refused. Their names are gathered over the
// whole read and shown in a single box, not one box per bus.
TEST_F(Arrangement, RefusedPluginsAreToldInOneMessage) {
  test::WriteWholeFile(path(),
                       "[MainSet]\nNumTracks=1\nPPQN=96\nnumVSTEffects=1\n[MainSetVSTEffects]\n0=/refused/a.so;1;0\n"
                       "[ChnlSet0]\nnumVSTEffects=2\n[ChnlSet0VSTEffects]\n0=/refused/b.so;1;0\n1=/ok/c.so;1;0\n");
  RecordingDialogs dialogs;
  EXPECT_TRUE(song.ReadArr(settings, path()));
  ASSERT_EQ(dialogs.shown.size(), 1u);
  EXPECT_NE(dialogs.shown[0].first.find("/refused/a.so"), std::string::npos);
  EXPECT_NE(dialogs.shown[0].first.find("/refused/b.so"), std::string::npos);
  // The refused plug-in comes first in the channel's list, yet the one after it is loaded.
  ASSERT_EQ(settings.buses[1].vst.size(), 1u);
  EXPECT_TRUE(settings.buses[1].expanded);  // default: the channel has plug-ins
}

TEST_F(Arrangement, ValuesWithTheWrongFieldCountAreNotApplied) {
  TIniFile ini;
  // Reverb has two fields where three are written, and Compressor eight instead of seven, so both
  // are skipped whole. Chorus has the right count but letters for numbers, MuteSolo a value out of
  // range, and Loudness no number. Equalizer3 is complete, and a VolPan with only volume and pan
  // still counts.
  ASSERT_TRUE(ini.LoadFromText("[ChnlSet2]\nReverb=1;0.5\nCompressor=1;2;3;4;5;6;1;9\nChorus=a;b;c;d;1\n"
                               "Equalizer3=1;2;3;1\nVolPan=0.5;10\nMuteSolo=7\nLoudness=x\n"));
  // Values other than the defaults, so the check below can tell a skipped key from one that was
  // reset.
  settings.buses[3].reverb = {2, 0.1f, true};
  song.ChData[2].cPitch = 5;
  // Channel 2 writes its effects to bus slot 3.
  song.ReadChnlData(settings, ini, 2, kArrAllGroups);
  EXPECT_EQ(settings.buses[3].reverb.Program, 2);
  EXPECT_EQ(settings.buses[3].compressor.Ratio, 0);
  EXPECT_EQ(settings.buses[3].chorus.Chorus1Mix, 0);
  EXPECT_EQ(settings.buses[3].equalizer.Gains[2], 3);
  EXPECT_EQ(settings.buses[3].loudness, -0.1f);
  EXPECT_EQ(song.ChData[2].cVolume, 0.5f);
  EXPECT_EQ(song.ChData[2].cPan, 10);
  EXPECT_EQ(song.ChData[2].cPitch, 0);  // all groups reset the channel first
  EXPECT_EQ(song.ChData[2].MuteSolo, 0);

  // One group leaves the others alone.
  settings.buses[3].equalizer = {};
  song.ReadChnlData(settings, ini, 2, kArrReverb);
  EXPECT_EQ(settings.buses[3].equalizer.Gains[2], 0);
  // Only a channel was read, so no group of the master may have been reported.
  EXPECT_TRUE(settings.masterGroupsShown.empty());
}

// Numbers beyond what their controls allow are brought to the nearest edge before they reach the
// engine (a master transposition of 2147483647 overflowed at the first note); a plug-in or
// SoundFont name longer than any path is no file, and a refused name is shown cut short.
TEST_F(Arrangement, ValuesBeyondTheirControlsAreBroughtIntoRange) {
  // A name of one megabyte, far longer than any path.
  const std::string huge(1 << 20, 'p');
  test::WriteWholeFile(path(), "[MainSet]\nNumTracks=1\nPPQN=96\nPitch=2147483647\nTempo=2147483647\nVolume=2147483647\n"
                               "Lyrics sync=-2147483648\nReverb=0;1e9;1\nLoudness=-3e38\nEqualizer3=2147483647;-2147483648;0;1\n"
                               "Chorus=-1;7;1e30;-5;1\nCompressor=99;-99;99;99;99;-1;1\nnumVSTEffects=2\n"
                               "[MainSetVSTEffects]\n0=/" + huge + ".so;1;0\n1=/refused/" + huge + ".so;1;0\n"
                               "[ChnlSet0]\nVolPan=1e30;2147483647;-2147483648\nSoundFont=/" + huge + ".sf2\n");
  RecordingDialogs dialogs;
  ASSERT_TRUE(song.ReadArr(settings, path()));
  // The edges seen here are 12 semitones, twice the tempo and twice the volume, with one value
  // pushed past each of them.
  EXPECT_EQ(settings.master.Pitch, 12);
  EXPECT_EQ(settings.master.TempoFactor, 2.0f);
  EXPECT_EQ(settings.master.Volume, 2.0f);
  EXPECT_EQ(settings.lyricsSync, -1000);
  const auto& m = settings.buses[0];
  EXPECT_EQ(m.reverb.Mix, 0.5f);
  EXPECT_EQ(m.loudness, -1.0f);
  // Both sides are cut to 15, and the 0 between them stays as it is.
  EXPECT_EQ(m.equalizer.Gains, (std::array<int32_t, 3>{15, -15, 0}));
  // The four numbers are pushed out on different sides: the mixes -1 and 7 become 0 and 1, the
  // frequencies 1e30 and -5 become 10 and 0.
  EXPECT_EQ(m.chorus.Chorus1Mix, 0.0f);
  EXPECT_EQ(m.chorus.Chorus2Mix, 1.0f);
  EXPECT_EQ(m.chorus.Chorus1Fq, 10.0f);
  EXPECT_EQ(m.chorus.Chorus2Fq, 0.0f);
  EXPECT_EQ(m.compressor.PreGain, 10.0f);
  // -99 stops at the lower edge, -50, while the knee and the ratio, also given as 99, stop at
  // upper edges of their own, 40 and 20.
  EXPECT_EQ(m.compressor.Threshold, -50.0f);
  EXPECT_EQ(m.compressor.Knee, 40.0f);
  EXPECT_EQ(m.compressor.Ratio, 20.0f);
  EXPECT_EQ(m.compressor.Attack, 1.0f);
  EXPECT_EQ(m.compressor.Release, 0.0f);
  EXPECT_TRUE(m.vst.empty());
  // Even the long name under "/refused/" brings no box: the fake would have handed it back, so it
  // was dropped before the chain was loaded.
  EXPECT_TRUE(dialogs.shown.empty());  // names longer than a path are no plug-ins at all
  EXPECT_EQ(song.ChData[0].cVolume, 2.0f);
  EXPECT_EQ(song.ChData[0].cPan, 50);
  EXPECT_EQ(song.ChData[0].cPitch, -12);
  EXPECT_EQ(song.ChData[0].SoundFont, "");

  // A refused name of a path's length is told in full length no more.
  test::WriteWholeFile(path(), "[MainSet]\nNumTracks=1\nPPQN=96\nnumVSTEffects=1\n[MainSetVSTEffects]\n0=/refused/" +
                                   std::string(4000, 'q') + ".so;1;0\n");
  TMidiIO again;
  ASSERT_TRUE(again.ReadArr(settings, path()));
  ASSERT_EQ(dialogs.shown.size(), 1u);
  // The name alone has 4012 characters; the message keeps its beginning and its end, so the user
  // can still tell the folder and the file type.
  EXPECT_LT(dialogs.shown[0].first.size(), 400u);
  EXPECT_NE(dialogs.shown[0].first.find("/refused/qqq"), std::string::npos);
  EXPECT_NE(dialogs.shown[0].first.find("qqq.so"), std::string::npos);
}

// Without a usable number of tracks or ticks per quarter nothing can be read, so the whole file is
// turned down before a single setting is touched. 256 tracks are too many, and a negative count is
// treated like none.
TEST_F(Arrangement, AFileWithoutTracksOrPpqnIsRefused) {
  const char* texts[] = {
      "",
      "[MainSet]\nNumTracks=0\nPPQN=96\n",
      "[MainSet]\nNumTracks=2\nPPQN=0\n",
      "[MainSet]\nNumTracks=256\nPPQN=96\n",
      "[MainSet]\nNumTracks=-3\nPPQN=96\n",
  };
  for (const char* text : texts) {
    test::WriteWholeFile(path(), text);
    TMidiIO s;
    FakeArrangementSettings fresh;
    // A marker that is not the default, so a read that reset or applied anything to the master
    // would show.
    fresh.buses[0].loudness = 5;
    EXPECT_FALSE(s.ReadArr(fresh, path())) << text;
    EXPECT_EQ(fresh.buses[0].loudness, 5) << text;  // nothing applied
    // Only the beginning is compared, since the rest of the message depends on which value was
    // bad.
    EXPECT_EQ(s.ReadError.rfind("Not an arrangement: [MainSet] gives ", 0), 0u) << s.ReadError;
  }
  TMidiIO s;
  EXPECT_FALSE(s.ReadArr(settings, (dir / "none.svl").string()));
  EXPECT_NE(s.ReadError.find("No such file or directory"), std::string::npos) << s.ReadError;
}

// A record: When, Ctrl, Vel, Note, Chnl, Len, then the payload.
std::string Record(int32_t when, int ctrl, int vel, int note, int chnl, uint32_t len, std::string payload = {}) {
  // Builds the 12 byte head by hand, lowest byte first, so a test can also make records the save
  // would not write. Tick 3762 becomes B2 0E 00 00.
  std::string r;
  // Going through an unsigned type gives a negative tick its two's complement bytes: -96 becomes
  // A0 FF FF FF.
  for (int i = 0; i < 4; ++i) r += static_cast<char>((static_cast<uint32_t>(when) >> (8 * i)) & 0xFF);
  r += static_cast<char>(ctrl);
  r += static_cast<char>(vel);
  r += static_cast<char>(note);
  // Cut to one byte: -1, used for events without a channel, is stored as FF, and -2 as FE.
  r += static_cast<char>(chnl);
  // The length is not taken from the payload, so a test can claim more bytes than follow. For a
  // note it is the duration, for a program its number.
  for (int i = 0; i < 4; ++i) r += static_cast<char>((len >> (8 * i)) & 0xFF);
  return r + payload;
}

// mainExtra lands in [MainSet] and trackKeys in [MidiTrack1]. Each text must end with a line
// break, or the next header or key would be joined to its last line.
std::string TrackFile(const std::string& trackKeys, const std::string& mainExtra = "") {
  return "[MainSet]\nNumTracks=1\nPPQN=96\nLyricsNote=5\n" + mainExtra + "[MidiTrack1]\n" + trackKeys;
}

// The block size is given in bytes, half the number of hex digits. The default Data size of 100 is
// more than these short blocks need, so it only matters where a test lowers it.
std::string OneBlock(const std::string& bytes, int dataSize = 100) {
  return "NumBlocks=1," + std::to_string(bytes.size()) + "\nData size=" + std::to_string(dataSize) +
         "\nBlock000=" + HexEncode(bytes) + "\n";
}

// Damage is met at three levels: a bad record is skipped, a length that runs past the block ends
// that block, and a block whose hex or size does not fit is left out. The file as a whole is still
// read.
TEST_F(Arrangement, HostileFilesSkipWhatIsBad) {
  const std::string note = Record(0, 0x90, 100, 60, 0, 48);
  struct Case {
    const char* what;
    std::string file;
    size_t notes;  // note ons that survive
  };
  // Many cases put a good note behind the bad record, so a count of 1 shows that reading went on.
  // With a payload too long the next record cannot be found, and the note behind it is lost. Data
  // size caps the records: 2 of 3 notes are kept. In 0x04280000 the exponent is the byte 0x28,
  // which is 40.
  const Case cases[] = {
      {"a good note", TrackFile(OneBlock(note)), 1},
      {"key above 127", TrackFile(OneBlock(Record(0, 0x90, 100, 200, 0, 48))), 0},
      {"channel 16", TrackFile(OneBlock(Record(0, 0x90, 100, 60, 16, 48))), 0},
      {"channel -2", TrackFile(OneBlock(Record(0, 0x90, 100, 60, -2, 48))), 0},
      {"note of length 0", TrackFile(OneBlock(Record(0, 0x90, 100, 60, 0, 0))), 0},
      {"note end past 32 bits", TrackFile(OneBlock(Record(INT32_MAX - 5, 0x90, 100, 60, 0, 48))), 0},
      {"negative tick", TrackFile(OneBlock(Record(-96, 0x90, 100, 60, 0, 48))), 0},
      {"odd hex", TrackFile("NumBlocks=1,12\nData size=2\nBlock000=" + HexEncode(note) + "0\n"), 0},
      {"not hex", TrackFile("NumBlocks=1,12\nData size=2\nBlock000=ZZ" + HexEncode(note).substr(2) + "\n"), 0},
      {"shorter than listed", TrackFile("NumBlocks=1,24\nData size=2\nBlock000=" + HexEncode(note) + "\n"), 0},
      {"count and sizes disagree", TrackFile("NumBlocks=2,12\nData size=2\nBlock000=" + HexEncode(note) + "\n"), 0},
      {"huge block count", TrackFile("NumBlocks=999999999,12\nData size=2\nBlock000=" + HexEncode(note) + "\n"), 0},
      {"missing block key", TrackFile("NumBlocks=2,12,12\nData size=4\nBlock001=" + HexEncode(note) + "\n"), 1},
      {"channel of the track 99", TrackFile("MidiChnl=99\n" + OneBlock(note)), 0},
      {"more records than Data size", TrackFile(OneBlock(note + note + note, 2)), 2},
      {"payload longer than the block", TrackFile(OneBlock(note + Record(0, 0xFF, 0, 5, -1, 1000, "ab") + note)), 1},
      {"payload length near 4 GB", TrackFile(OneBlock(Record(0, 0xF0, 0, 0xF0, -1, 0xFFFFFFFF, "\xF0\xF7") + note)), 0},
      {"chord without $", TrackFile(OneBlock(Record(0, 0xF0, 1, 0xF1, -1, 4, std::string("m7\0\0", 4)) + note)), 1},
      {"chord cut short", TrackFile(OneBlock(Record(0, 0xF0, 1, 0xF1, -1, 5, std::string("m7$$\x01", 5)) + note)), 1},
      {"time signature exponent 40", TrackFile(OneBlock(Record(0, 0xFF, 0, 0x58, -1, 0x04280000) + note)), 1},
      {"tempo 0", TrackFile(OneBlock(Record(0, 0xFF, 0, 0x51, -1, 0) + note)), 1},
      {"unknown kind", TrackFile(OneBlock(Record(0, 0x70, 0, 1, -1, 0) + note)), 1},
      {"program 200", TrackFile(OneBlock(Record(0, 0xC0, 0, 0, 0, 200) + note)), 1},
      {"trailing bytes", TrackFile(OneBlock(note + "abc")), 1},
      {"empty Data size", TrackFile("NumBlocks=1,12\nBlock000=" + HexEncode(note) + "\n"), 0},
      {"sequencer data beginning with 0", TrackFile(OneBlock(Record(0, 0xFF, 0, 0x7F, -1, 2, std::string("\0\1", 2)) + note)), 1},
  };
  for (const Case& c : cases) {
    test::WriteWholeFile(path(), c.file);
    TMidiIO s;
    FakeArrangementSettings fresh;
    ASSERT_TRUE(s.ReadArr(fresh, path())) << c.what;
    EXPECT_EQ(EventsOf(s, kNoteOn).size(), c.notes) << c.what;
    // Each note that survives has its note off, and a rejected note leaves none behind.
    EXPECT_EQ(EventsOf(s, kNoteOff).size(), c.notes) << c.what;
    // The exponent sits in bits 16 to 23 of Tempo. Other meta events count as 0 here, so they
    // pass.
    for (const auto* e : EventsOf(s, kMeta))
      EXPECT_LE(e->Note == 0x58 ? (e->Tempo >> 16) & 0xFF : 0, kMaxTimeSignatureExponent) << c.what;
    // The beat size is 2 to the power of the exponent; one of 40 would not fit in an int.
    EXPECT_LE(s.BeatSize, 1 << kMaxTimeSignatureExponent) << c.what;
    // A tempo event of 0 must not become the song's tempo, which the time of every tick is
    // multiplied by.
    EXPECT_GT(s.MidiTempo, 0) << c.what;
  }
}

TEST_F(Arrangement, LengthComesFromTheKeyOrTheEvents) {
  test::SmfBuilder b(1, 96);
  // 768 ticks at 96 per quarter are 8 beats of half a second each.
  b.Track().Tempo(0, 500000).NoteOn(0, 0, 60, 100).NoteOff(96 * 8, 0, 60);  // 4 s of music
  ASSERT_TRUE(test::ReadSmfBytes(song, b.Bytes()));
  const TIniFile saved = Save();
  const int stored = saved.ReadInteger("MainSet", "Length", -1);
  // GetSongLengthSec runs on to the first beat after the last note's end, 864 ticks or 4.5 seconds
  // with quarter beats, so either whole second is accepted.
  EXPECT_GE(stored, 4);
  EXPECT_LE(stored, 5);
  EXPECT_EQ(ArrangementLengthSec(path()), static_cast<uint32_t>(stored));

  TIniFile edited = saved;
  // Far from what the events give, so the answer 185 can only come from the key.
  edited.WriteInteger("MainSet", "Length", 185);
  ASSERT_TRUE(edited.SaveToFile(path()));
  EXPECT_EQ(ArrangementLengthSec(path()), 185u);

  // Without the key the events tell, and the program-wide tables stay as they were.
  edited.DeleteKey("MainSet", "Length");
  ASSERT_TRUE(edited.SaveToFile(path()));
  // A marker in a table the whole program shares: measuring a file that is not being opened must
  // not disturb the song that is playing.
  ChnlMaxVolume.fill(77);
  EXPECT_EQ(ArrangementLengthSec(path()), static_cast<uint32_t>(stored));
  EXPECT_EQ(ChnlMaxVolume[0], 77);
  // A file that cannot be read has length 0 and raises no error here.
  EXPECT_EQ(ArrangementLengthSec((dir / "none.svl").string()), 0u);
}

// Both events would be useless in the file: a note with no length cannot get a note off, and an
// empty text says nothing. The save leaves them out and writes an empty track.
TEST_F(Arrangement, NotesWithoutLengthAndEmptyTextsAreLeftOut) {
  song.numMiditracks = 1;
  song.TrackInfo[1].MidiChnl = 0;
  TrackDataRec note;
  note.Ctrl = kNoteOn;
  note.Note = 60;
  note.Chnl = 0;
  song.AppendEvent(1, note);  // NLength 0
  TrackDataRec text;
  text.Ctrl = kMeta;
  text.Note = 1;
  text.Pointr = static_cast<uint32_t>(song.TextMessages.Add(""));
  song.AppendEvent(1, text);
  // Must exist before the save, as it catches the debug output written while it lives.
  DebugCapture debug;
  const TIniFile ini = Save();
  EXPECT_TRUE(debug.Contains("SaveMidiInArr: NLength<1 ?"));
  // With no blocks the value is the bare count, with no sizes behind it.
  EXPECT_EQ(ini.ReadString("MidiTrack1", "NumBlocks", ""), "0");
  EXPECT_EQ(ini.ReadInteger("MidiTrack1", "Data size", -1), 0);
}

TEST_F(Arrangement, ASongWithoutEventsHasLengthZero) {
  song.numMiditracks = 1;
  // Set to a usable value, so the zero length comes from the missing events and not from a missing
  // resolution.
  song.PPQN = 96;
  const TIniFile ini = Save();
  // Read as text with an empty default: the key has to be there with a 0, which a read as a number
  // with default 0 could not show.
  EXPECT_EQ(ini.ReadString("MainSet", "Length", ""), "0");
  EXPECT_EQ(ini.ReadString("MidiTrack1", "NumBlocks", ""), "0");
}

}  // namespace
}  // namespace sv
