#include "browser/song_overview.h"

#include <QPainter>
#include <QPen>
#include <array>

#include "common/rounding.h"
#include "song/midi_io.h"
#include "song/mp3_file.h"
#include "synth/engine.h"

namespace sv {

namespace {

constexpr std::array<QRgb, kMidiChannels> kChannelColors = {
    0xFFFF0000, 0xFFFF00FF, 0xFFFFFF00, 0xFFFFA500, 0xFF008000, 0xFFCD853F, 0xFFDDA0DD, 0xFFFFC0CB,
    0xFF808000, 0xFFFFFFFF, 0xFF87CEEB, 0xFFA0522D, 0xFFF0F8FF, 0xFFF5F5DC, 0xFFEE82EE, 0xFFE9967A};
constexpr QRgb kBarLineColor = 0xFFAFEEEE;
constexpr QRgb kWaveColor = 0xFFFFB6C1;
constexpr double kMinBarSpacing = 20;  // pixels between drawn bar lines, unless a bar starts a new division
constexpr double kBarLineOpacity = 0.5;

// Ticks of one beat (a single float, as the grid counts); 0 for a note value or PPQN of 0.
float BeatLength(int ppqn, int noteValue) {
  return noteValue > 0 ? static_cast<float>(ppqn) * 4.0f / static_cast<float>(noteValue) : 0.0f;
}

// One pass over the song's beats, counting the grid's bars; with `fill` they go into its BarGrid,
// which is sized for them.
void BarPass(TBarGrid& grid, const TMidiIO& song, float end, bool fill) {
  size_t signature = 0;
  int beatsPerBar = song.BarSize;
  float beatLength = BeatLength(song.PPQN, song.BeatSize);
  int beatCount = 0;
  float position = 0;
  bool newDiv = false;
  int& bars = grid.NumBars;
  bars = 1;
  for (;;) {
    const float next = position + beatLength;
    // A beat too short to move a long song's position on would never reach the end.
    if (!(next > position) || next > end) return;
    position = next;
    ++beatCount;
    if (song.MultipleTimeSignatures && signature + 1 < song.TimeSignature.size() &&
        song.TimeSignature[signature + 1].When <= RoundHalfEven(position)) {
      const TBarsBeats& change = song.TimeSignature[++signature];
      beatsPerBar = change.BeatsPerBar;
      beatLength = BeatLength(song.PPQN, change.BeatLen);
      beatCount = beatsPerBar;  // a bar line falls exactly at the change
      newDiv = true;
    }
    if (beatCount == beatsPerBar) {
      beatCount = 0;
      if (fill)
        grid.BarGrid[static_cast<size_t>(bars)] = {RoundHalfEven(grid.BarXScale * position), RoundHalfEven(position),
                                                   static_cast<uint8_t>(beatsPerBar), newDiv};
      ++bars;
    }
  }
}

void FillBox(QPainter& painter, QSize size) {
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(0xFF000000));
  painter.setOpacity(1);
  painter.drawRoundedRect(QRectF(2, 1, size.width() - 4, size.height() - 2), 1, 1);
  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(QColor(0xFF000000), 1, Qt::SolidLine));
}

void SetStrokeColor(QPainter& painter, const QColor& color) {
  QPen pen = painter.pen();
  pen.setColor(color);
  painter.setPen(pen);
}

}  // namespace

void TBarGrid::BuildBarGrid(const TMidiIO& song) {
  BarXScale = song.PPQN > 0 ? PixelsPerQuarter / static_cast<float>(song.PPQN) : 0.0f;
  if (NumBars != 0) {
    for (int i = 1; i < NumBars; ++i) {
      TBarData& bar = BarGrid[static_cast<size_t>(i)];
      bar.XPos = RoundHalfEven(BarXScale * bar.When);
    }
    return;
  }
  // One bar past the last note. A beat of no length gives the song start only.
  const float beatLength = BeatLength(song.PPQN, song.BeatSize);
  const float end = static_cast<float>(song.lastNoteEnd) + static_cast<float>(RoundHalfEven(song.BarSize * beatLength));
  BarPass(*this, song, end, false);
  BarGrid.assign(static_cast<size_t>(NumBars), TBarData{});
  BarGrid[0] = {0, 0, static_cast<uint8_t>(song.BarSize), true};
  BarPass(*this, song, end, true);
}

QColor ChannelColor(int channel) {
  if (channel < 0 || channel >= kMidiChannels) return {};
  return QColor::fromRgba(kChannelColors[static_cast<size_t>(channel)]);
}

void SetChnlStrokeColor(int channel, QPainter& painter) {
  if (channel >= 0 && channel < kMidiChannels) SetStrokeColor(painter, ChannelColor(channel));
}

void PaintSongOverview(QPainter& painter, QSize size, const TMidiIO& song, const TBarGrid& grid,
                       const TChannelControls& channels) {
  // A song opened without a full stop ends at its last note; nothing is written to the song here.
  const int32_t fullStop = song.FullStopWhen != 0 ? song.FullStopWhen : song.lastNoteEnd;
  if (song.numMiditracks <= 0 || fullStop <= 0 || song.PPQN <= 0 || song.BarSize == 0) return;
  const int width = size.width(), height = size.height();
  const double scale = static_cast<double>(width) / fullStop;

  painter.save();
  FillBox(painter, size);
  for (int t = 1; t <= song.numMiditracks && t <= kMaxTracks; ++t) {
    const TrackInfoRec& track = song.TrackInfo[static_cast<size_t>(t)];
    if (track.MidiChnl < 0 || track.MidiChnl >= kMidiChannels ||
        channels.ChnlMuted[static_cast<size_t>(track.MidiChnl)])
      continue;
    SetChnlStrokeColor(track.MidiChnl, painter);
    for (const auto& e : track.Data) {
      if (e->Ctrl != kNoteOn) continue;
      const double x1 = e->When * scale;
      const double x2 = x1 + e->NLength * scale;
      const double y = height * (127.0 - e->Note) / 127.0;
      painter.drawLine(QPointF(x1, y), QPointF(x2, y));
    }
  }

  SetStrokeColor(painter, QColor::fromRgba(kBarLineColor));
  painter.setOpacity(kBarLineOpacity);
  double lastX = 0;
  const int bars = std::min(grid.NumBars, static_cast<int>(grid.BarGrid.size()));
  for (int i = 1; i < bars; ++i) {
    const TBarData& bar = grid.BarGrid[static_cast<size_t>(i)];
    const double x = scale * bar.When;
    if (!bar.NewDiv && x - lastX < kMinBarSpacing) continue;
    if (x > width) break;
    painter.drawLine(QPointF(x, 1), QPointF(x, height - 1));
    lastX = x;
  }
  painter.restore();
}

void PaintMP3Waveform(QPainter& painter, QSize size, const TMP3Song& song) {
  const int width = size.width(), height = size.height();
  painter.save();
  FillBox(painter, size);
  if (song.MP3WaveMax > 0) {
    const double xStep = width / static_cast<double>(kMP3WavePoints);
    const double yScale = height / static_cast<double>(song.MP3WaveMax);
    SetStrokeColor(painter, QColor::fromRgba(kWaveColor));
    for (int i = 0; i < kMP3WavePoints; ++i) {
      const double x = i * xStep;
      painter.drawLine(QPointF(x, height), QPointF(x, height - yScale * song.MP3Wave[static_cast<size_t>(i)]));
    }
  }
  painter.restore();
}

}  // namespace sv
