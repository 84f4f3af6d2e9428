#pragma once
// The two grids of the file tab: the explorer's files with their check marks and the open
// playlist's entries. Each is a table view over a model of the tab's own records, painted by a
// delegate in the tab's colours; Qt's sorting stays off (the tab sorts its records).
#include <QAbstractTableModel>
#include <QPixmap>
#include <QStyledItemDelegate>
#include <QTableView>
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "browser/file_lists.h"

namespace sv {

// A table view that reports clicks with their row, column and the mouse event's modifiers, also
// a click outside every row (row -1), and its header clicks by logical column.
class TListGrid : public QTableView {
  Q_OBJECT

 public:
  explicit TListGrid(QWidget* parent = nullptr);
  // The selected row, -1 when none.
  int SelectedRow() const;
  // Selects the row (and scrolls it into view); -1 clears the selection.
  void SelectRow(int row);
  // The three columns' widths; the stretched one takes what the others leave, so the grid never
  // scrolls sideways.
  void SetColumnWidths(const std::array<int, 3>& widths, int stretched);
  // Widens a column beyond its width when its header text (in the current language) needs it,
  // and keeps room for the stretched column's header too; run after the headers change.
  void FitColumnsToHeaders();
  // The row kept while the other list holds the selection ("its tag").
  int Tag = -1;

 signals:
  void cellClicked(int row, int column, Qt::KeyboardModifiers modifiers);
  void cellDoubleClicked(int row);
  void headerClicked(int column);

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  std::array<int, 3> widths_{};
  int stretched_ = -1;
};

// The explorer's columns.
enum : int { kColSelect = 0, kColName = 1, kColModified = 2 };
// The playlist's columns.
enum : int { kColPlName = 0, kColPlLength = 1, kColPlDate = 2 };

// The grids' models: three columns with their headers, rows from the tab's records, which change
// inside a bracket (a row alone by RowChanged).
class TGridModel : public QAbstractTableModel {
 public:
  using QAbstractTableModel::QAbstractTableModel;
  int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : Count(); }
  int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : 3; }
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  void BeginChange() { beginResetModel(); }
  void EndChange() { endResetModel(); }
  void RowChanged(int row) { emit dataChanged(index(row, 0), index(row, 2)); }
  // Every row (check marks or search hits changed).
  void AllRowsChanged();
  virtual void Retranslate() = 0;

 protected:
  virtual int Count() const = 0;
  void SetHeaders(const QString& a, const QString& b, const QString& c);

 private:
  QString headers_[3];
};

class TExplorerModel : public TGridModel {
 public:
  explicit TExplorerModel(const TExplData& data, QObject* parent = nullptr) : TGridModel(parent), data_(data) {}
  QVariant data(const QModelIndex& index, int role) const override;
  void Retranslate() override;

 protected:
  int Count() const override { return static_cast<int>(data_.size()); }

 private:
  const TExplData& data_;
};

// Draws the explorer's cells: the check box images stretched into the check column, names and
// dates yellow when the row is checked or selected, the selected row on dark cyan.
class TExplorerDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
// The image list's two check boxes (17 x 15): unchecked (0) and checked (1).
const QPixmap& CheckBoxImage(bool checked);

// One playlist entry: its path, the cached length and date, and the two cells the grid shows
// (what the grid shows is what "Save" stores). The id names the entry while its length is read.
struct TPlaylistEntry {
  uint64_t Id = 0;
  std::string Path;
  uint32_t Length = 0;  // seconds
  DateTime Date{};
  QString LengthCell;
  QString DateCell;
  bool Reading = false;  // the length is still being read ("?")
};

class TPlaylistModel : public TGridModel {
 public:
  explicit TPlaylistModel(const std::vector<TPlaylistEntry>& entries, QObject* parent = nullptr)
      : TGridModel(parent), entries_(entries) {}
  QVariant data(const QModelIndex& index, int role) const override;
  void Retranslate() override;
  // The rows whose paths hold the search text (computed when the text or the list changes).
  void SetHits(std::vector<bool> hits);
  bool IsHit(int row) const { return row >= 0 && row < static_cast<int>(hits_.size()) && hits_[static_cast<size_t>(row)]; }

 protected:
  int Count() const override { return static_cast<int>(entries_.size()); }

 private:
  const std::vector<TPlaylistEntry>& entries_;
  std::vector<bool> hits_;
};

// Paints the playlist's backgrounds: search hits cadet blue, the selected row dark teal.
class TPlaylistDelegate : public QStyledItemDelegate {
 public:
  TPlaylistDelegate(const TPlaylistModel& model, QObject* parent) : QStyledItemDelegate(parent), model_(model) {}
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

 private:
  const TPlaylistModel& model_;
};

}  // namespace sv
