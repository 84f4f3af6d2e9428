#pragma once
// The karaoke windows' plain logic: the syllables of a MIDI song's lyrics or an MP3 tag's
// synchronized lyrics, their layout in centred lines (measured through a small interface, so that
// tests can use a fixed-width font), and the chord names. No Qt: the windows only draw the result.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "common/records.h"
#include "song/id3v2.h"

namespace sv {

class TMidiIO;
struct TChord;

struct TKaraokeFont {
  std::string Name;
  float Size = 20;  // points
  bool Bold = false;
  bool Italic = false;
};

// Text measures in the current font, in pixels.
class ILyricsMeasure {
 public:
  virtual ~ILyricsMeasure() = default;
  virtual void SetFont(const TKaraokeFont& font) = 0;
  virtual double TextWidth(const std::string& text) = 0;
  virtual double TextHeight() = 0;  // the height of "H"
};

// The syllables of the song's lyric list, lyrics before the first note left out. The event of
// every syllable gets its 1-based position (LyricPos), which the follower sends back when it is
// sung; the events of lyrics left out get none.
TLyricsArray BuildMidiSyllables(TMidiIO& song);

// The syllables of an MP3 tag's lyric entries: empty entries make none; a line break ("\n" or
// "\r\n") that begins an entry starts its syllable's line, one that ends it the next syllable's.
// entryToSyllable maps each entry to its syllable, -1 for an empty entry (the MP3 player counts
// every entry).
TLyricsArray BuildMP3Syllables(const TMP3LyricsList& entries, std::vector<int>& entryToSyllable);

struct TLyricsLayout {
  float FontSize = 0;     // the size the layout was made with
  float LTextHeight = 0;  // its line height
  int Lines = 0;
  float BoxHeight = 0;    // the paint box's height for all lines
};

// Lays the syllables out for a paint box of that width: with autoSize the largest size from 400
// down in steps of 10 (10 at the least) at which every line fits, then every line centred. Sets
// post, bl and brk of each syllable.
TLyricsLayout LayoutSyllables(TLyricsArray& list, double boxWidth, TKaraokeFont font, bool autoSize,
                              ILyricsMeasure& measure);

// A syllable as painted: with a "-" where the fitting pass wrapped the line after it.
std::string PaintedText(const TLyrics& syllable);

// The display name of a chord, transposed by masterPitch semitones, in the note names of the
// language (solfege for Italian and Spanish); empty for a chord without a root.
std::string FormatChordName(const TChord& chord, int masterPitch, int language);

// The coming chords after chord n (all from the first for n = -1): the names of at most 11,
// joined by ", ".
std::string ComingChords(int n, int count, const std::function<std::string(int)>& nameOf);

}  // namespace sv
