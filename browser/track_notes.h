#pragma once
// TfTrackNotes: the note strips window. One row per channel with notes: on the left its control
// frame (TTrackControlFrame1), on the right a strip with every note of the channel as a line whose
// height follows its pitch; a bar ruler above, and a position line that playback moves while the
// strips scroll along. Rows and strips scroll together. The rows' mute and solo go through the
// engine's rule, and the rows show the engine's mutes as they change.
#include <QWidget>
#include <array>
#include <cstdint>

#include "browser/channel_strips.h"

class QCheckBox;
class QLabel;
class QPainter;
class QPushButton;
class QScrollArea;
class QSpinBox;
class QToolButton;

namespace sv {

class TEngine;
class TEngineEvents;
class TMidiIO;
struct TBarGrid;
class TTransportActions;
class TTrackControlFrame1;

// The row of each channel, or none.
using TTrackRows = std::array<TTrackControlFrame1*, 16>;

// The strips of the song's rows into a box of that size, as far as clip reaches, at the grid's
// zoom: the bands from y 0 in channel order, the notes of each channel with a row. Nothing for a
// song without tracks, length or bar size.
void PaintTrackNotes(QPainter& painter, QSize size, const QRect& clip, const TMidiIO& song, const TBarGrid& grid,
                     const TTrackRows& rows);
// The bar ruler of the grid: a line and a number for each bar at least 20 pixels from the last
// drawn one (a new division and the song's last bar always).
void PaintBarsBeats(QPainter& painter, QSize size, const TBarGrid& grid);

// What the note strips ask of the main window: its transport's actions (the strips' play, stop
// and pause buttons show them), the arrangement's change flag, and the mixer's strips.
class ITrackNotesHost : public virtual IChannelStrips {
 public:
  // The engine whose channels the rows show, and its changes.
  virtual TEngine& Engine() const = 0;
  virtual TEngineEvents& Events() const = 0;
  virtual TTransportActions& TransportActions() const = 0;
  virtual void ArrHasChanged() = 0;
};

class TfTrackNotes : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kTopHeight = 60, kLeftWidth = 345, kRulerHeight = 24;
  // The line stays this far from the left edge once playback passed it.
  static constexpr int kPositionLead = 200;

  // The grid is the song's, which the main window keeps (and the overview shares).
  TfTrackNotes(ITrackNotesHost& main, TBarGrid& grid, QWidget* parent = nullptr);

  int32_t Y = 0;
  int32_t numTrackControlFrames = 0;
  TEngine& Engine() const { return engine_; }
  TEngineEvents& Events() const { return main_.Events(); }
  const TBarGrid& Grid() const { return grid_; }

  // The rows of the last song go; the counts from 0.
  void Reset();
  TTrackControlFrame1* CreateChnlControl(int chnl);
  // The channel's row, or nullptr.
  TTrackControlFrame1* Row(int chnl) const;
  // Lays the rows out and sizes the strips once all rows exist.
  void Finalize();
  // The song position in ticks: the position line, and the strips scrolled under it.
  void SetPosition(float position);
  // Every row's note bar at the start (true) or end of playback, and at a beat the notes started.
  void StartStopPlaying(bool how);
  void ShowNotesPlaying();
  // The channel-notes button: hidden when shown, else shown on top.
  void ToggleShown();
  // The preset name the channel's strip shows, on its row.
  void ShowPresetName(int chnl, const QString& name);

  // What a row's buttons ask of the window.
  void RowsChanged();  // a row changed its height
  void RowMuteClick(int chnl, bool pressed);
  void RowSoloClick(int chnl, bool pressed);

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void btnPlayAllClick();
  void cbMinimizeAllClick(bool checked);
  void cbtHorizontalChange(int value);
  void hscTrackNotesViewportPositionChange(int x);
  // The rows stacked in channel order; the row container and the strips as high as they are.
  int LayoutRows();
  // The strips and the ruler as wide as the song at the current zoom.
  void SizeStrips();
  void RepaintStrips();
  void RetranslateUi();

  ITrackNotesHost& main_;
  TEngine& engine_;
  TBarGrid& grid_;
  TTrackRows TrackCtrls{};
  QPushButton* btnPlayAll;
  QCheckBox* cbMinimizeAll;
  QLabel* laHorizontal;
  QSpinBox* cbtHorizontal;
  QWidget* paBarsBeats;
  QScrollArea* VertScrollBoxTracks;
  QWidget* laTracksLeft;
  QScrollArea* hscTrackNotes;
  QWidget* pbTrackNotes;
  QWidget* Line1;
  QWidget* rulerClip_;
};

}  // namespace sv
