/*
 * Shows the tab's file records in two grids and reports mouse clicks back as signals. The models
 * keep references to the tab's records, so those must outlive them and change only between
 * BeginChange and EndChange. The view asks a model for text and check state, and a delegate paints
 * each cell from that, first the background and then the text. After Retranslate sets new headers,
 * FitColumnsToHeaders has to run on the grid so that the columns fit them.
 */
#include "browser/list_grids.h"

#include <QHeaderView>
#include <QStyle>
#include <QMouseEvent>
#include <QPainter>
#include <filesystem>

#include "browser/short_date.h"
#include "common/file_names.h"

namespace sv {
namespace {

const QColor kExplorerSelected(0x0B, 0x7E, 0x81);
const QColor kPlaylistSelected(0x07, 0x59, 0x5E);
const QColor kSearchHit(0x5F, 0x9E, 0xA0);
const QColor kMarked(0xFF, 0xFF, 0x00);

constexpr int kRowHeight = 21;
constexpr int kFontPixels = 13;

bool RowSelected(const QStyleOptionViewItem& option) { return option.state.testFlag(QStyle::State_Selected); }

// The row's background: the given colour, else the grid's alternating one.
void FillCell(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index, const QColor& special) {
  // An invalid colour means no special background: odd rows then get the alternate base colour,
  // even rows the base colour.
  const QColor plain = index.row() % 2 ? option.palette.color(QPalette::AlternateBase) : option.palette.color(QPalette::Base);
  painter->fillRect(option.rect, special.isValid() ? special : plain);
}

void DrawCellText(QPainter* painter, const QStyleOptionViewItem& option, const QString& text, const QColor& colour) {
  // The view uses one painter for many cells, so the font and pen set here must not leak into the
  // next cell.
  painter->save();
  painter->setFont(option.font);
  painter->setPen(colour);
  const QRect r = option.rect.adjusted(4, 0, -2, 0);
  painter->drawText(r, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                    option.fontMetrics.elidedText(text, Qt::ElideRight, r.width()));
  painter->restore();
}

QPixmap PaintCheckBox(bool checked) {
  QPixmap pm(17, 15);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(0xC8, 0xC8, 0xC8), 1));
  p.setBrush(QColor(0x1c, 0x20, 0x24));
  // Edges on half pixels let the 1-pixel pen cover whole pixels, which keeps the frame sharp under
  // antialiasing.
  p.drawRoundedRect(QRectF(2.5, 1.5, 12, 12), 2, 2);
  if (checked) {
    p.setPen(QPen(kMarked, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(QPolygonF({QPointF(5, 7.5), QPointF(7.5, 10.5), QPointF(12.5, 4)}));
  }
  return pm;
}

// Rows of the tab's grids: 21 pixels high, 13-pixel text.
void SetGridLook(QTableView* grid) {
  QFont f = grid->font();
  f.setPixelSize(kFontPixels);
  grid->setFont(f);
  grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  grid->verticalHeader()->setDefaultSectionSize(kRowHeight);
  grid->verticalHeader()->hide();
}

}  // namespace

TListGrid::TListGrid(QWidget* parent) : QTableView(parent) {
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setAlternatingRowColors(true);
  setSortingEnabled(false);
  setShowGrid(false);
  setWordWrap(false);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  horizontalHeader()->setSectionsClickable(true);
  horizontalHeader()->setHighlightSections(false);
  SetGridLook(this);
  connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &TListGrid::headerClicked);
}

int TListGrid::SelectedRow() const {
  // A view has no selection model until a model is set.
  if (selectionModel() == nullptr) return -1;
  const QModelIndexList rows = selectionModel()->selectedRows();
  return rows.isEmpty() ? -1 : rows.first().row();
}

void TListGrid::SelectRow(int row) {
  // A row past the end counts as no row: in a list of 5, row 5 clears the selection just as -1
  // does.
  if (row < 0 || model() == nullptr || row >= model()->rowCount()) {
    clearSelection();
    setCurrentIndex(QModelIndex());
    return;
  }
  const QModelIndex index = model()->index(row, 0);
  selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  scrollTo(index);
}

// The model must be set first, since the header has no sections to size before that.
void TListGrid::SetColumnWidths(const std::array<int, 3>& widths, int stretched) {
  QHeaderView* h = horizontalHeader();
  // Set ahead of the widths, because the header raises any narrower section to its minimum. 17 is
  // also the width of the check box image.
  h->setMinimumSectionSize(17);
  h->setStretchLastSection(false);
  for (int c = 0; c < 3; ++c) {
    h->setSectionResizeMode(c, c == stretched ? QHeaderView::Stretch : QHeaderView::Interactive);
    setColumnWidth(c, widths[static_cast<size_t>(c)]);
  }
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  widths_ = widths;
  stretched_ = stretched;
  FitColumnsToHeaders();
}

void TListGrid::FitColumnsToHeaders() {
  // stretched_ stays -1 until SetColumnWidths has run, so an earlier call changes nothing.
  if (model() == nullptr || stretched_ < 0) return;
  QHeaderView* h = horizontalHeader();
  // The header's own margins on both sides and its sort mark.
  const int margins = 2 * style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h) + 12;
  int fixed = 0;
  for (int c = 0; c < 3; ++c) {
    const int need = h->fontMetrics().horizontalAdvance(model()->headerData(c, Qt::Horizontal).toString()) + margins;
    if (c == stretched_) {  // names keep room for some twenty characters
      // The stretched column gets no width of its own, only a share of the grid's minimum. With a
      // configured width of 150 and a header needing 80 it counts as 100, two thirds of 150.
      fixed += std::max(need, widths_[static_cast<size_t>(c)] * 2 / 3);
      continue;
    }
    // Compares with the configured width, not the present one, so a column widened for a long
    // header shrinks again when the language changes. A width of 90 with a header needing 120
    // gives 120; with one needing 70 it returns to 90.
    const int width = std::max(widths_[static_cast<size_t>(c)], need);
    setColumnWidth(c, width);
    fixed += width;
  }
  // Adds the frame on both sides and room for a vertical scroll bar. The horizontal bar is off, so
  // columns that didn't fit would be out of reach.
  setMinimumWidth(fixed + 2 * frameWidth() + style()->pixelMetric(QStyle::PM_ScrollBarExtent));
}

void TListGrid::mouseReleaseEvent(QMouseEvent* event) {
  // The base class goes first, so the view has finished its own handling of the release when
  // cellClicked is emitted.
  QTableView::mouseReleaseEvent(event);
  if (event->button() != Qt::LeftButton) return;
  const QModelIndex index = indexAt(event->position().toPoint());
  emit cellClicked(index.isValid() ? index.row() : -1, index.isValid() ? index.column() : -1, event->modifiers());
}

// A double click also sends cellClicked twice, as Qt delivers a release before and after this
// event.
void TListGrid::mouseDoubleClickEvent(QMouseEvent* event) {
  QTableView::mouseDoubleClickEvent(event);
  const QModelIndex index = indexAt(event->position().toPoint());
  if (event->button() == Qt::LeftButton && index.isValid()) emit cellDoubleClicked(index.row());
}

// ---- Models ----

QVariant TGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section > 2) return {};
  return headers_[section];
}

void TGridModel::SetHeaders(const QString& a, const QString& b, const QString& c) {
  headers_[0] = a;
  headers_[1] = b;
  headers_[2] = c;
  // Only announces the new texts; the column widths stay as they are until FitColumnsToHeaders
  // runs.
  emit headerDataChanged(Qt::Horizontal, 0, 2);
}

void TGridModel::AllRowsChanged() {
  // An empty grid has no valid first or last index to report.
  if (Count() > 0) emit dataChanged(index(0, 0), index(Count() - 1, 2));
}

// ---- Explorer ----

QVariant TExplorerModel::data(const QModelIndex& index, int role) const {
  // The records belong to the tab, so the row is checked against their present number before it is
  // used.
  if (!index.isValid() || index.row() >= static_cast<int>(data_.size())) return {};
  const TFileInfo& f = data_[static_cast<size_t>(index.row())];
  if (role == Qt::CheckStateRole && index.column() == kColSelect) return f.Selekted ? Qt::Checked : Qt::Unchecked;
  if (role != Qt::DisplayRole) return {};
  switch (index.column()) {
    case kColName:
      return QString::fromStdString(f.FileName);
    case kColModified: {
      // The date only while the file still exists.
      std::error_code ec;
      // This runs each time the view asks for the cell's text. With an error code, exists()
      // returns false on a failure instead of throwing, and the cell stays empty.
      return std::filesystem::exists(f.FullPath(), ec) ? ShortDateText(f.Modified) : QString();
    }
    default:
      return {};
  }
}

void TExplorerModel::Retranslate() {
  //% "File Name"
  const QString name = qtTrId("TtabFilesFrame.ColumnName");
  //% "Date Modified"
  SetHeaders("[X]", name, qtTrId("TtabFilesFrame.ColumnModifiedDate"));
}

const QPixmap& CheckBoxImage(bool checked) {
  // Painted on the first call and then kept. A pixmap needs the running application object, so
  // these can't be globals built at program start.
  static const QPixmap images[2] = {PaintCheckBox(false), PaintCheckBox(true)};
  return images[checked ? 1 : 0];
}

void TExplorerDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  const bool selected = RowSelected(option);
  // Only the check column answers for the check state, so the other cells of the row ask it there.
  const bool checked = index.siblingAtColumn(kColSelect).data(Qt::CheckStateRole).toInt() == Qt::Checked;
  if (index.column() == kColSelect) {
    // The check column keeps its alternating background even in the selected row.
    FillCell(painter, option, index, QColor());
    painter->drawPixmap(option.rect, CheckBoxImage(checked), QRect(0, 0, 17, 15));
    return;
  }
  FillCell(painter, option, index, selected ? kExplorerSelected : QColor());
  DrawCellText(painter, option, index.data().toString(), checked || selected ? kMarked : QColor(Qt::white));
}

// ---- Playlist ----

QVariant TPlaylistModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || role != Qt::DisplayRole || index.row() >= static_cast<int>(entries_.size())) return {};
  const TPlaylistEntry& e = entries_[static_cast<size_t>(index.row())];
  switch (index.column()) {
    case kColPlName:
      return QString::fromStdString(FileNameOnly(e.Path));
    case kColPlLength:
      return e.LengthCell;
    case kColPlDate:
      return e.DateCell;
    default:
      return {};
  }
}

void TPlaylistModel::SetHits(std::vector<bool> hits) {
  // Entries go by row number, so they must be computed again when rows move. IsHit takes a row
  // beyond the vector as no hit.
  hits_ = std::move(hits);
  AllRowsChanged();
}

void TPlaylistModel::Retranslate() {
  //% "Name"
  const QString name = qtTrId("TtabFilesFrame.colFileName");
  //% "Length"
  const QString length = qtTrId("TtabFilesFrame.colLength");
  //% "Date Modified"
  SetHeaders(name, length, qtTrId("TtabFilesFrame.colDateTime"));
}

void TPlaylistDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  QColor background;
  // Selection wins over a search hit; a row that is neither leaves the colour invalid and FillCell
  // uses the alternating one.
  if (RowSelected(option))
    background = kPlaylistSelected;
  else if (model_.IsHit(index.row()))
    background = kSearchHit;
  FillCell(painter, option, index, background);
  DrawCellText(painter, option, index.data().toString(), option.palette.color(QPalette::Text));
}

}  // namespace sv
