/*
 * Turns lyric entries into syllables, places them in lines and builds chord names.
 * BuildMidiSyllables and BuildMP3Syllables take line marks or breaks off the texts and record them
 * in nl, which LayoutSyllables then reads. It works in two passes: FitLines tests a font size and
 * notes wraps, then CentreLines sets the final positions. Both measure through one ILyricsMeasure
 * that holds the current font, so SetFont has to come first. PaintedText finally adds the hyphen
 * for a wrap that split a word.
 */
#include "browser/karaoke_layout.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include "common/common_names.h"
#include "common/rounding.h"
#include "song/midi_io.h"

namespace sv {
namespace {

// The marks that start a line when they lead a lyric, or start the next one when they end it.
bool IsLineMark(char c) { return std::string_view("!,./:<>?\\").find(c) != std::string_view::npos; }

// The % operator keeps the sign of a negative number, hence the second step: -1 stays -1, then
// becomes 11.
int WrapPitchClass(int v) { return ((v % 12) + 12) % 12; }

// The length of a line break ("\n", or "\r\n" as some taggers write it) at a text's start or end.
size_t LeadingBreak(std::string_view t) { return t.starts_with("\r\n") ? 2 : t.starts_with('\n') ? 1 : 0; }
// "\r\n" is tested first because such a text also ends with "\n", and taking off one character
// would leave the "\r".
size_t TrailingBreak(std::string_view t) { return t.ends_with("\r\n") ? 2 : t.ends_with('\n') ? 1 : 0; }

}  // namespace

TLyricsArray BuildMidiSyllables(TMidiIO& song) {
  TLyricsArray list;
  bool markBefore = false;
  for (TMidiLyrics& entry : song.LyricsText) {
    if (entry.TD == nullptr) continue;
    // Clears the position of an earlier build, so the event of a lyric left out below stays at 0,
    // a position no syllable has.
    entry.TD->LyricPos = 0;
    if (entry.TD->When < song.FirstNoteAt) continue;
    TLyrics s;
    std::string text = entry.Text;
    // A blank would hide the mark behind it: " /la" becomes "/la" here, then "la" on a new line.
    if (text.size() > 1 && text[0] == ' ' && IsLineMark(text[1])) text.erase(0, 1);
    if (!text.empty() && IsLineMark(text.front())) {
      s.nl = true;
      text.erase(0, 1);
    } else if (text.size() >= 2 && text.front() == '(' && text.back() == ')') {
      s.nl = true;
    }
    if (markBefore) s.nl = true;
    // "la/" becomes "la" and the next syllable starts a line. A single character is kept: "//"
    // loses its first mark above, and the second stays as text.
    markBefore = text.size() >= 2 && IsLineMark(text.back());
    if (markBefore) text.pop_back();
    s.text = std::move(text);
    s.TD = entry.TD;
    list.push_back(std::move(s));
    entry.TD->LyricPos = static_cast<int32_t>(list.size());
  }
  // With nl set on the first syllable, FitLines would start one line down.
  if (!list.empty()) list.front().nl = false;
  return list;
}

TLyricsArray BuildMP3Syllables(const TMP3LyricsList& entries, std::vector<int>& entryToSyllable) {
  TLyricsArray list;
  entryToSyllable.assign(entries.size(), -1);
  bool breakBefore = false;  // the syllable before ended with a line break
  for (size_t i = 0; i < entries.size(); ++i) {
    // Skipping leaves breakBefore as it was: "la\n", "", "lu" gives the map 0, -1, 1, and "lu"
    // still starts a line.
    if (entries[i].Text.empty()) continue;
    TLyrics s;
    std::string_view text = entries[i].Text;
    const size_t lead = LeadingBreak(text);
    s.nl = lead > 0 || breakBefore;
    text.remove_prefix(lead);
    // Measured after the leading break is gone, so an entry of just "\n" counts once and does not
    // also break the line after it.
    const size_t trail = TrailingBreak(text);
    breakBefore = trail > 0;
    text.remove_suffix(trail);
    s.text = std::string(text);
    entryToSyllable[i] = static_cast<int>(list.size());
    list.push_back(std::move(s));
  }
  if (!list.empty()) list.front().nl = false;
  return list;
}

namespace {

// The fitting pass: false as soon as a syllable does not fit and the size is automatic.
bool FitLines(TLyricsArray& list, double boxWidth, bool autoSize, double lineHeight, ILyricsMeasure& m) {
  const double hWidth = m.TextWidth("H");
  const double margin = hWidth;
  const double usable = boxWidth - 3 * hWidth;
  const double blank = m.TextWidth(" ");
  const size_t count = list.size();
  double y = 0, x = margin;
  bool skip = false;
  for (size_t i = 0; i < count; ++i) {
    if (skip) {
      skip = false;
      continue;
    }
    TLyrics& s = list[i];
    // 0 means there is no next syllable; the n > i tests below rely on it.
    const size_t n = i + 1 < count ? i + 1 : 0;
    const double w = m.TextWidth(s.text);
    if (s.nl) {
      s.post.x = static_cast<float>(margin);
      y += lineHeight;
      s.post.y = static_cast<float>(y);
      x = margin;
    }
    s.bl = false;
    s.brk = false;
    // With an H of 10 and a box of 300, usable is 270: a syllable 30 wide at x = 245 would end at
    // 275, so it wraps to x = 10.
    if (x + w > usable) {
      if (autoSize) return false;
      y += lineHeight;
      // hasSpace 1 counts as a blank after the syllable, -1 as one before it. With no blank
      // between the two, the wrap splits a word and the syllable before gets the hyphen.
      if (!s.nl && i > 0 && list[i - 1].hasSpace < 1 && s.hasSpace > -1) list[i - 1].brk = true;
      s.post.x = static_cast<float>(margin);
      s.bl = true;
      double advance = w + (n > i ? blank : 0);
      // A next syllable of the same word is placed right behind this one, and skip makes the loop
      // pass over it.
      if (n > i && !list[n].nl && s.hasSpace < 1 && list[n].hasSpace > -1) {
        TLyrics& next = list[n];
        next.post.x = static_cast<float>(margin + w);
        next.post.y = static_cast<float>(y);
        advance = w + m.TextWidth(next.text);
        if (n + 1 < count) {
          const TLyrics& after = list[n + 1];
          if (after.nl) advance += m.TextWidth(". ");
          if (next.hasSpace == 1 || after.hasSpace == -1 || after.nl) advance += blank;
        }
        skip = true;
      }
      x = margin + advance;
    } else {
      s.post.x = static_cast<float>(x);
      x += w + (s.hasSpace == 1 || (n > i && list[n].hasSpace == -1) ? blank : 0);
    }
    s.post.y = static_cast<float>(y);
  }
  return true;
}

// The centring pass: lines split at the syllables that start one; returns the number of lines.
int CentreLines(TLyricsArray& list, double boxWidth, double lineHeight, ILyricsMeasure& m) {
  std::vector<std::vector<size_t>> lines(1);
  bool afterEmptyMark = false;
  for (size_t i = 0; i < list.size(); ++i) {
    const TLyrics& s = list[i];
    // A mark without text stays on the line before it, and the syllable after it starts a new one:
    // "la", empty mark, "lu" gives two lines. A second empty mark in a row gets a line to itself,
    // which shows as a blank one.
    const bool begins = i > 0 && (afterEmptyMark || (s.nl && !s.text.empty()));
    if (begins) lines.emplace_back();
    lines.back().push_back(i);
    afterEmptyMark = s.nl && s.text.empty();
  }
  double y = 10;
  for (const auto& line : lines) {
    int64_t units = 0;  // 1/10000 pixel
    std::vector<double> widths;
    for (size_t i : line) {
      widths.push_back(m.TextWidth(list[i].text));
      units += RoundHalfEven64(widths.back() * 10000);
    }
    // Replaces the positions of the fitting pass. Widths 40 and 60 in a box of 300 start at (300 -
    // 100) / 2 = 100, the second at 140.
    double x = (boxWidth - static_cast<double>(units) / 10000) / 2;
    for (size_t k = 0; k < line.size(); ++k) {
      TLyrics& s = list[line[k]];
      s.post.x = static_cast<float>(x);
      s.post.y = static_cast<float>(y);
      x += widths[k];
    }
    y += lineHeight;
  }
  // lines begins with one empty line, so an empty list has to be told apart here.
  return list.empty() ? 0 : static_cast<int>(lines.size());
}

}  // namespace

TLyricsLayout LayoutSyllables(TLyricsArray& list, double boxWidth, TKaraokeFont font, bool autoSize,
                              ILyricsMeasure& measure) {
  if (autoSize) font.Size = 400;
  measure.SetFont(font);
  double lineHeight = 1.25 * measure.TextHeight();
  // Without autoSize FitLines returns true, so a fixed size takes one pass. With it the size goes
  // 400, 390 and so on; 20 is still above 18, so the last step is 10, which is used whether it
  // fits or not.
  while (!FitLines(list, boxWidth, autoSize, lineHeight, measure) && font.Size > 18) {
    font.Size -= 10;
    measure.SetFont(font);
    lineHeight = 1.25 * measure.TextHeight();
  }
  TLyricsLayout result;
  result.FontSize = font.Size;
  result.LTextHeight = static_cast<float>(lineHeight);
  result.Lines = CentreLines(list, boxWidth, lineHeight, measure);
  // CentreLines starts at y = 10, hence the 10. Three lines of height 40 give 10 + 7 * 40 = 290.
  result.BoxHeight = static_cast<float>(10 + (result.Lines + 4) * lineHeight);
  return result;
}

std::string PaintedText(const TLyrics& syllable) {
  // Neither layout pass measures this added hyphen.
  if (syllable.brk && (syllable.text.empty() || syllable.text.back() != '-')) return syllable.text + "-";
  return syllable.text;
}

std::string FormatChordName(const TChord& chord, int masterPitch, int language) {
  const auto& names = language == 1 || language == 2 ? SolfegeNames : NoteNames;
  if (chord.nn1 < 0 || chord.nn1 > 11) return {};
  // Root 11 raised by 2 is 13, which wraps to 1.
  std::string name = names[static_cast<size_t>(WrapPitchClass(chord.nn1 + masterPitch))];
  name += chord.x1;
  if (chord.nn2 < 0) return name;
  // An x2 that ends with ")" already holds the closing bracket, so the bass opens with "(" instead
  // of "/".
  name += !chord.x2.empty() && chord.x2.back() == ')' ? "(" : "/";
  // A bass outside the pitch classes (127: a bass text without a note letter) has no note name.
  if (chord.nn2 <= 11) {
    std::string bass = names[static_cast<size_t>(WrapPitchClass(chord.nn2 + masterPitch))];
    if (chord.small2)
      std::transform(bass.begin(), bass.end(), bass.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    name += bass;
  }
  return name + chord.x2;
}

std::string ComingChords(int n, int count, const std::function<std::string(int)>& nameOf) {
  std::string text;
  // At n = 3 of 20 chords this names 4 to 14; at the last chord the text is empty.
  for (int i = n + 1; i <= std::min(n + 11, count - 1); ++i) {
    if (!text.empty()) text += ", ";
    text += nameOf(i);
  }
  return text;
}

}  // namespace sv
