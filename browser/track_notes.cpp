/*
 * Draws a song's notes and bar numbers into two paint boxes and keeps them aligned with a column
 * of channel rows. Painting reads the global song, the shared grid and TrackCtrls afresh, so a
 * change only has to correct the sizes and call update(). Heights come from the rows through
 * LayoutRows, widths from the song's length and the zoom through SizeStrips. A new song needs
 * Reset, then CreateChnlControl for its channels, then Finalize, which sets the final positions
 * and sizes. Scrolling is kept in step by linked scroll bars vertically and by moving the ruler
 * box horizontally.
 */
#include "browser/track_notes.h"

#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QToolButton>
#include <algorithm>
#include <cmath>
#include <functional>

#include "browser/song_overview.h"
#include "browser/track_control_frame.h"
#include "program/engine_events.h"
#include "program/program_state.h"
#include "program/transport_actions.h"
#include "song/midi_io.h"
#include "synth/engine.h"

namespace sv {

namespace {

constexpr QRgb kStripBackground = 0xFF132E33;
constexpr QRgb kSeparatorColor = 0xFF5F9EA0;
constexpr QRgb kMutedNoteColor = 0xFF808080;
constexpr QRgb kRulerBackground = 0xFFC0C0C0;
constexpr QRgb kPositionLineColor = 0xFFFAEBD7;
constexpr int kMinBarSpacing = 20;
// A widget cannot be wider: a long song at a large zoom is cut there.
constexpr int kMaxStripWidth = QWIDGETSIZE_MAX;

using TPaint = std::function<void(QPainter&, const QRect& exposed)>;

// A box painted by a routine, only where it is exposed.
class TPaintBox : public QWidget {
 public:
  TPaintBox(QWidget* parent, TPaint paint) : QWidget(parent), paint_(std::move(paint)) {}

 protected:
  void paintEvent(QPaintEvent* event) override {
    QPainter painter(this);
    // The rectangle bounds the exposed region, which lets a routine skip what lies outside it.
    paint_(painter, event->rect());
  }

 private:
  TPaint paint_;
};

// Null while no song is loaded, so callers test the result before using it.
const TMidiIO* Song() { return MidiIO.get(); }

// Each channel's band: top and height (0 for a channel without a row).
struct TBands {
  std::array<int, kMidiChannels> Top{}, Height{};
};

// Stacks the bands by the same rule as LayoutRows, so each strip lines up with its row; a change
// to one must be made in the other. With a compact row on channel 0 and an expanded one on channel
// 2, Top is 0 and 28, Height 28 and 80, and channel 1 keeps height 0.
TBands RowBands(const TTrackRows& rows) {
  TBands b;
  int y = 0;
  for (int c = 0; c < kMidiChannels; ++c) {
    if (rows[static_cast<size_t>(c)] == nullptr) continue;
    b.Top[static_cast<size_t>(c)] = y;
    b.Height[static_cast<size_t>(c)] = rows[static_cast<size_t>(c)]->RowHeight();
    y += b.Height[static_cast<size_t>(c)];
  }
  return b;
}

}  // namespace

void PaintTrackNotes(QPainter& painter, QSize size, const QRect& clip, const TMidiIO& song, const TBarGrid& grid,
                     const TTrackRows& rows) {
  // A song opened without a full stop ends at its last note (its loader fixes the song itself).
  const int32_t fullStop = song.FullStopWhen != 0 ? song.FullStopWhen : song.lastNoteEnd;
  // PPQN is a divisor just below, so zero must not get past this line. Returning here also leaves
  // the background unpainted.
  if (song.numMiditracks <= 0 || fullStop <= 0 || song.PPQN <= 0 || song.BarSize == 0) return;
  // Pixels per tick: at 10 pixels per quarter and a PPQN of 480, tick 960 lies at x 20.
  const double scale = grid.PixelsPerQuarter / static_cast<double>(song.PPQN);
  painter.save();
  painter.fillRect(clip, QColor::fromRgba(kStripBackground));

  const TBands bands = RowBands(rows);
  for (int c = 0; c < kMidiChannels; ++c) {
    if (bands.Height[static_cast<size_t>(c)] == 0) continue;
    // The separator runs along the lower edge of the band, which is also the top of the next one.
    const int y = bands.Top[static_cast<size_t>(c)] + bands.Height[static_cast<size_t>(c)];
    const bool compact = rows[static_cast<size_t>(c)]->compact;
    painter.setPen(QPen(QColor::fromRgba(kSeparatorColor), compact ? 1 : 2));
    painter.drawLine(QPointF(0, y), QPointF(size.width(), y));
  }

  // Two pixels of slack on either side keep notes that only touch the exposed area from being
  // skipped.
  const double left = clip.left() - 2, right = clip.right() + 2;
  for (const TrackDataRec* e : song.MEvents.L) {
    if (e == nullptr || e->Ctrl != kNoteOn || e->Chnl < 0 || e->Chnl >= kMidiChannels) continue;
    const TTrackControlFrame1* row = rows[static_cast<size_t>(e->Chnl)];
    if (row == nullptr) continue;  // a channel without a row has no band
    // The cast comes before the addition, so the note's end is summed in double and not in the
    // integer type of the fields.
    const double x1 = e->When * scale, x2 = (static_cast<double>(e->When) + e->NLength) * scale;
    if (x2 < left || x1 > right) continue;
    // Flat ends: a note is as long as it lasts.
    painter.setPen(QPen(QColor::fromRgba(kMutedNoteColor), row->compact ? 1 : 2, Qt::SolidLine, Qt::FlatCap));
    // This must follow setPen, which would otherwise replace the channel's colour with the grey
    // again.
    if (!row->Muted()) SetChnlStrokeColor(e->Chnl, painter);
    const int h = row->RowHeight();
    // Note 127 lies on the top edge of the band and note 0 on the bottom edge. Note 60 in an 80
    // pixel band is drawn 80 * 67 / 127, about 42 pixels, below its top.
    const double y = bands.Top[static_cast<size_t>(e->Chnl)] + h * (127.0 - e->Note) / 127.0;
    painter.drawLine(QPointF(x1, y), QPointF(x2, y));
  }
  painter.restore();
}

void PaintBarsBeats(QPainter& painter, QSize size, const TBarGrid& grid) {
  painter.save();
  const int H = size.height();
  QFont f = painter.font();
  f.setPointSize(10);
  painter.setFont(f);
  const QFontMetrics fm(f);
  const int th = fm.height();
  painter.fillRect(QRect(QPoint(0, 0), size), QColor::fromRgba(kRulerBackground));
  painter.setPen(QPen(Qt::black, 1, Qt::SolidLine));
  auto drawBar = [&](int i, int x) {
    // The line starts below the text height, leaving the space above it to the number.
    painter.drawLine(x, th, x, H - 1);
    const QString number = QString::number(i + 1);
    const int w = fm.horizontalAdvance(number);
    // Left-aligned from half its width before the line: centred on it.
    painter.drawText(QRectF(x - w / 2.0, -2, 1.5 * w, th), Qt::AlignLeft | Qt::AlignVCenter, number);
  };
  // The smaller of the two counts keeps the index inside BarGrid even if NumBars is larger.
  const int bars = std::min(grid.NumBars, static_cast<int>(grid.BarGrid.size()));
  int lastX = -10;
  bool lastDrawn = false;
  for (int i = 0; i < bars; ++i) {
    const TBarData& bar = grid.BarGrid[static_cast<size_t>(i)];
    // The distance is measured from the last bar drawn, not from the previous bar. With a new
    // division at x 0 and plain bars at 12, 24 and 36, those at 0 and 24 are drawn here, and 36 is
    // added after the loop as the last bar.
    lastDrawn = bar.NewDiv || bar.XPos - lastX >= kMinBarSpacing;
    if (!lastDrawn) continue;
    drawBar(i, bar.XPos);
    lastX = bar.XPos;
  }
  // The song's last bar is always numbered.
  if (bars > 0 && !lastDrawn) drawBar(bars - 1, grid.BarGrid[static_cast<size_t>(bars - 1)].XPos);
  painter.restore();
}

// Qt::Window makes this a window of its own even when it has a parent, which still owns it.
TfTrackNotes::TfTrackNotes(ITrackNotesHost& main, TBarGrid& grid, QWidget* parent)
    : QWidget(parent, Qt::Window), main_(main), engine_(main.Engine()), grid_(grid) {
  setObjectName("fTrackNotes");
  resize(1182, 462);

  auto transport = new QFrame(this);
  transport->setFrameShape(QFrame::StyledPanel);
  transport->setGeometry(102, 4, 94, 30);
  auto* tl = new QHBoxLayout(transport);
  tl->setContentsMargins(2, 2, 2, 2);
  tl->setSpacing(2);
  using C = TTransportCommand;
  for (auto [command, name] : {std::pair{C::Pause, "btnPause"}, {C::Play, "btnPlay"}, {C::Stop, "btnStop"}}) {
    QToolButton* b = main_.TransportActions().Button(command, name, transport);
    b->setFixedSize(28, 24);
    tl->addWidget(b);
  }
  tl->addStretch();

  btnPlayAll = new QPushButton(this);
  btnPlayAll->setObjectName("btnPlayAll");
  btnPlayAll->setGeometry(4, 6, 92, 26);
  cbMinimizeAll = new QCheckBox(this);
  cbMinimizeAll->setObjectName("cbMinimizeAll");
  cbMinimizeAll->setGeometry(204, 8, 138, 22);
  laHorizontal = new QLabel(this);
  laHorizontal->setGeometry(6, 34, 90, 22);
  cbtHorizontal = new QSpinBox(this);
  cbtHorizontal->setObjectName("cbtHorizontal");
  // A shared zoom outside 4 to 40 is shown clamped. The grid keeps its own value until the box is
  // changed, because cbtHorizontalChange is connected only further down.
  cbtHorizontal->setRange(4, 40);
  // The box shows the zoom the strips and the overview share.
  cbtHorizontal->setValue(static_cast<int>(grid_.PixelsPerQuarter));
  cbtHorizontal->setGeometry(102, 34, 60, 22);

  // The ruler box is as wide as the song and is moved to negative x when scrolled; this parent
  // cuts it off at the left edge of the strips.
  rulerClip_ = new QWidget(this);
  // The lambda captures this and reads the member when it paints, since paBarsBeats is not yet
  // assigned while the box is being constructed.
  paBarsBeats = new TPaintBox(rulerClip_, [this](QPainter& p, const QRect&) {
    if (Song() != nullptr) PaintBarsBeats(p, paBarsBeats->size(), grid_);
  });
  paBarsBeats->setObjectName("paBarsBeats");

  VertScrollBoxTracks = new QScrollArea(this);
  VertScrollBoxTracks->setObjectName("VertScrollBoxTracks");
  VertScrollBoxTracks->setFrameShape(QFrame::NoFrame);
  VertScrollBoxTracks->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  VertScrollBoxTracks->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  laTracksLeft = new QWidget;
  laTracksLeft->setObjectName("laTracksLeft");
  laTracksLeft->resize(TTrackControlFrame1::kWidth, 0);
  VertScrollBoxTracks->setWidget(laTracksLeft);

  hscTrackNotes = new QScrollArea(this);
  hscTrackNotes->setObjectName("hscTrackNotes");
  hscTrackNotes->setFrameShape(QFrame::NoFrame);
  hscTrackNotes->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // The bar is hidden but still holds the vertical scroll value, which the connections below keep
  // equal to that of the rows.
  hscTrackNotes->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  pbTrackNotes = new TPaintBox(nullptr, [this](QPainter& p, const QRect& exposed) {
    if (const TMidiIO* song = Song()) PaintTrackNotes(p, pbTrackNotes->size(), exposed, *song, grid_, TrackCtrls);
  });
  pbTrackNotes->setObjectName("pbTrackNotes");
  pbTrackNotes->resize(0, 0);
  // The scroll area takes ownership of the box, which was created without a parent.
  hscTrackNotes->setWidget(pbTrackNotes);
  // As a child of the strips box the line scrolls with the notes, so its x is a song position and
  // not a window position.
  Line1 = new TPaintBox(pbTrackNotes, [this](QPainter& p, const QRect&) {
    p.setOpacity(0.5);
    p.fillRect(Line1->rect(), QColor::fromRgba(kPositionLineColor));
  });
  Line1->setObjectName("Line1");
  Line1->setAttribute(Qt::WA_TransparentForMouseEvents);
  Line1->setGeometry(0, 0, 3, 0);

  // The strips follow the rows up and down (either way a wheel turns), the ruler the strips sideways.
  QScrollBar* rows = VertScrollBoxTracks->verticalScrollBar();
  QScrollBar* strips = hscTrackNotes->verticalScrollBar();
  // The two connections do not loop endlessly, because setValue emits valueChanged only when the
  // value really changes.
  connect(rows, &QScrollBar::valueChanged, strips, &QScrollBar::setValue);
  connect(strips, &QScrollBar::valueChanged, rows, &QScrollBar::setValue);
  connect(hscTrackNotes->horizontalScrollBar(), &QScrollBar::valueChanged, this,
          &TfTrackNotes::hscTrackNotesViewportPositionChange);

  connect(btnPlayAll, &QPushButton::clicked, this, &TfTrackNotes::btnPlayAllClick);
  connect(cbMinimizeAll, &QCheckBox::clicked, this, &TfTrackNotes::cbMinimizeAllClick);
  connect(cbtHorizontal, &QSpinBox::valueChanged, this, &TfTrackNotes::cbtHorizontalChange);
  // A muted channel's notes are grey (the rows follow on their own).
  connect(&Events(), &TEngineEvents::muteChanged, this, &TfTrackNotes::RepaintStrips);
  RetranslateUi();
}

// Runs at the end of the constructor and again at each language change, so it needs all the
// widgets it names to exist. The //% lines hold the source texts for Qt's id-based translation and
// must stay directly above their qtTrId calls.
void TfTrackNotes::RetranslateUi() {
  //% "Pianoroll for MIDI Channels"
  setWindowTitle(qtTrId("TfTrackNotes.Caption"));
  //% "Enable All"
  btnPlayAll->setText(qtTrId("TfTrackNotes.btnPlayAll"));
  //% "Minimize All"
  cbMinimizeAll->setText(qtTrId("TfTrackNotes.cbMinimizeAll"));
  //% "Horizontal"
  laHorizontal->setText(qtTrId("TfTrackNotes.laHorizontal"));
  //% "Scroll through tracks"
  VertScrollBoxTracks->setToolTip(qtTrId("TfTrackNotes.VertScrollBoxTracks.Hint"));
}

void TfTrackNotes::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LanguageChange) RetranslateUi();
  QWidget::changeEvent(event);
}

void TfTrackNotes::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  const int w = width(), h = height();
  // The rows' box ends where the strips' scroll bar begins, so that both scroll alike.
  const int bar = hscTrackNotes->horizontalScrollBar()->sizeHint().height();
  // With a window height of 462 and a scroll bar of 14, the rows get 388 pixels and the strips 402
  // including their bar, so both show 388. The lower bound of 0 covers a window smaller than the
  // fixed parts.
  VertScrollBoxTracks->setGeometry(0, kTopHeight, kLeftWidth, std::max(h - kTopHeight - bar, 0));
  hscTrackNotes->setGeometry(kLeftWidth, kTopHeight, std::max(w - kLeftWidth, 0), std::max(h - kTopHeight, 0));
  rulerClip_->setGeometry(kLeftWidth, kTopHeight - kRulerHeight, std::max(w - kLeftWidth, 0), kRulerHeight);
  Line1->resize(Line1->width(), pbTrackNotes->height());
}

// Deleting a row also takes it out of laTracksLeft. The slots must become null, since painting and
// the loops over TrackCtrls take a non-null slot for a live row. LayoutRows then shrinks the
// containers to height 0.
void TfTrackNotes::Reset() {
  for (auto& row : TrackCtrls) {
    delete row;
    row = nullptr;
  }
  numTrackControlFrames = 0;
  Y = 0;
  LayoutRows();
}

// Returns nullptr for a channel out of range. A second call for the same channel deletes the
// earlier row, so pointers to it become invalid, while the count stays the same.
TTrackControlFrame1* TfTrackNotes::CreateChnlControl(int chnl) {
  if (chnl < 0 || chnl >= kMidiChannels) return nullptr;
  auto*& slot = TrackCtrls[static_cast<size_t>(chnl)];
  if (slot != nullptr) {
    delete slot;
    --numTrackControlFrames;
  }
  slot = new TTrackControlFrame1(*this, chnl, laTracksLeft);
  ++numTrackControlFrames;
  // This position is provisional: Y grows by the full height at every call, in call order, whereas
  // LayoutRows stacks by channel and actual height.
  slot->move(0, Y);
  Y += TTrackControlFrame1::kHeight;
  // A child added to a parent that is already visible stays hidden until it is shown explicitly.
  slot->show();
  return slot;
}

TTrackControlFrame1* TfTrackNotes::Row(int chnl) const {
  return chnl >= 0 && chnl < kMidiChannels ? TrackCtrls[static_cast<size_t>(chnl)] : nullptr;
}

// The scroll areas do not resize their widgets, so the sizes set here determine how far they
// scroll. The total height is returned for cbMinimizeAllClick; no rows give 0.
int TfTrackNotes::LayoutRows() {
  int y = 0;
  for (TTrackControlFrame1* row : TrackCtrls) {
    if (row == nullptr) continue;
    row->move(0, y);
    y += row->RowHeight();
  }
  laTracksLeft->resize(TTrackControlFrame1::kWidth, y);
  pbTrackNotes->resize(pbTrackNotes->width(), y);
  Line1->resize(Line1->width(), y);
  return y;
}

void TfTrackNotes::SizeStrips() {
  const TMidiIO* song = Song();
  int width = 0;
  if (song != nullptr && song->PPQN > 0) {
    // A song ending at tick 48000 with a PPQN of 480 is 1000 pixels wide at zoom 10. The clamp is
    // applied to the float, before a value too large for an int could be converted.
    const float w = grid_.PixelsPerQuarter * static_cast<float>(song->lastNoteEnd) / static_cast<float>(song->PPQN);
    width = static_cast<int>(std::clamp(w, 0.0f, static_cast<float>(kMaxStripWidth)));
  }
  pbTrackNotes->resize(width, pbTrackNotes->height());
  paBarsBeats->resize(width, kRulerHeight);
}

void TfTrackNotes::Finalize() {
  LayoutRows();
  SizeStrips();
  // A new song starts at its beginning, with its first rows in view.
  hscTrackNotes->horizontalScrollBar()->setValue(0);
  // The strips' hidden bar follows through its connection.
  VertScrollBoxTracks->verticalScrollBar()->setValue(0);
  Line1->move(0, 0);
  pbTrackNotes->update();
  paBarsBeats->update();
}

void TfTrackNotes::SetPosition(float position) {
  const TMidiIO* song = Song();
  if (song == nullptr || song->PPQN <= 0) return;
  const int x = static_cast<int>(position * grid_.PixelsPerQuarter / static_cast<float>(song->PPQN));
  // At zoom 20 and a PPQN of 480, tick 9600 gives x 400 and scrolls to 200. Up to x 200 the scroll
  // value is left alone, and near the end the bar stops at its maximum, so the line moves on to
  // the right.
  if (x > kPositionLead) hscTrackNotes->horizontalScrollBar()->setValue(x - kPositionLead);
  Line1->move(x, 0);
}

void TfTrackNotes::hscTrackNotesViewportPositionChange(int x) { paBarsBeats->move(-x, 0); }

void TfTrackNotes::cbtHorizontalChange(int value) {
  // The zoom is stored even without a song, and before SizeStrips, which reads it.
  grid_.PixelsPerQuarter = static_cast<float>(value);
  const TMidiIO* song = Song();
  if (song == nullptr) return;
  SizeStrips();
  pbTrackNotes->update();
  // The ruler takes its bar positions from the grid, so the grid is rebuilt before the ruler is
  // repainted; the notes need only the zoom.
  grid_.BuildBarGrid(*song);
  paBarsBeats->update();
}

void TfTrackNotes::cbMinimizeAllClick(bool checked) {
  for (TTrackControlFrame1* row : TrackCtrls)
    if (row != nullptr) row->SetCompact(checked);
  // One layout after the loop serves all rows. Four compact rows give 112, and with the 60 of the
  // top part and 50 more the window becomes 222 high.
  const int rows = LayoutRows();
  resize(width(), rows + kTopHeight + 50);
  pbTrackNotes->update();
}

void TfTrackNotes::RowsChanged() {
  LayoutRows();
  pbTrackNotes->update();
}

void TfTrackNotes::StartStopPlaying(bool how) {
  for (TTrackControlFrame1* row : TrackCtrls)
    if (row != nullptr) row->StartStopPlaying(how);
}

void TfTrackNotes::ShowNotesPlaying() {
  for (TTrackControlFrame1* row : TrackCtrls)
    if (row != nullptr) row->ShowNotesPlaying();
}

void TfTrackNotes::ToggleShown() {
  if (isVisible()) {
    hide();
    return;
  }
  show();
  raise();
}

void TfTrackNotes::ShowPresetName(int chnl, const QString& name) {
  // A name for a channel without a row is dropped.
  if (TTrackControlFrame1* row = Row(chnl)) row->SetPresetName(name);
}

void TfTrackNotes::RepaintStrips() { pbTrackNotes->update(); }

// The rows, the strips and the overview follow the engine's mutes and solo. Every row's channel
// sounds, channel 4 too, and a solo ends with it.
void TfTrackNotes::btnPlayAllClick() {
  TChannelSet rows;
  // The set is taken from the rows present, so channels without one are not in it.
  for (int c = 0; c < kMidiChannels; ++c) rows[c] = TrackCtrls[static_cast<size_t>(c)] != nullptr;
  engine_.UnmuteAll(rows, false);
  if (MidiIO != nullptr) {
    // Tracks count from 1, so entry 0 is not touched. Several tracks may share a channel, and each
    // of them is unmuted.
    for (int t = 1; t <= MidiIO->numMiditracks && t <= kMaxTracks; ++t) {
      TrackInfoRec& track = MidiIO->TrackInfo[static_cast<size_t>(t)];
      // The range test comes first because MidiChnl is then used as an index into the set.
      if (track.MidiChnl >= 0 && track.MidiChnl < kMidiChannels && rows[track.MidiChnl]) track.Mute = false;
    }
  }
}

// No repaint is requested here; the strips are repainted through the muteChanged connection made
// in the constructor.
void TfTrackNotes::RowMuteClick(int chnl, bool pressed) {
  engine_.SetMute(chnl, pressed);
  main_.ArrHasChanged();
}

void TfTrackNotes::RowSoloClick(int chnl, bool pressed) {
  // The soloed channel itself sounds, also when it was muted; releasing the solo unmutes all.
  const TChannelSet strips = StripChannels(main_);
  if (pressed)
    engine_.SetSolo(chnl, true, strips, MuteChnl4);
  else
    engine_.UnmuteAll(strips, MuteChnl4);
  main_.ArrHasChanged();
}

}  // namespace sv
