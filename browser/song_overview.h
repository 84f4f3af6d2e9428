#pragma once
// The whole-song overview: every note as a short line in its channel's colour with the bar lines,
// painted into the main window's overview box; for an MP3 the waveform instead. Also the song's bar
// grid, which the overview and the note strips share.
#include <QColor>
#include <QSize>
#include <cstdint>
#include <vector>

class QPainter;

namespace sv {

class TChannelControls;
class TMidiIO;
class TMP3Song;

struct TBarData {
  int32_t XPos = 0;   // x of the bar line at the current zoom
  int32_t When = 0;   // tick at which the bar starts
  uint8_t NumBeats = 0;
  bool NewDiv = false;  // drawn however close to the previous one (a time-signature change was met)
};

// The loaded song's bars at the note strips' zoom. The main window keeps the one of its song and
// hands it to the overview and the note strips.
struct TBarGrid {
  std::vector<TBarData> BarGrid;  // element 0 is the song start
  int NumBars = 0;                // valid elements; 0: not built (set for every new song)
  float BarXScale = 0;            // pixels per tick = PixelsPerQuarter / PPQN
  float PixelsPerQuarter = 12.0f;  // the note strips' zoom

  // Builds the grid when NumBars is 0, else recomputes the x positions for the current zoom.
  void BuildBarGrid(const TMidiIO& song);
};

// The channel's colour (0..15; an invalid colour for others); SetChnlStrokeColor leaves the pen as
// it is for other channels.
QColor ChannelColor(int channel);
void SetChnlStrokeColor(int channel, QPainter& painter);

// Paints the song's notes and bar lines into a box of that size; nothing for a song without
// tracks, length or bar size. A FullStopWhen of 0 counts as lastNoteEnd (the song is not changed:
// its loader fixes FullStopWhen). The box's paint handler skips the call in live mode.
void PaintSongOverview(QPainter& painter, QSize size, const TMidiIO& song, const TBarGrid& grid,
                       const TChannelControls& channels);
// Paints the MP3 song's waveform (MP3Wave, MP3WaveMax) into a box of that size.
void PaintMP3Waveform(QPainter& painter, QSize size, const TMP3Song& song);

}  // namespace sv
