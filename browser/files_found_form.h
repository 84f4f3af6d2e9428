#pragma once
// TfFilesFound: the file search. It finds song files by name below the file tab's top folder on a
// worker thread, lists them with check boxes, and opens one, shows one in the explorer, or adds
// the checked ones to the open playlist. Created with the tab, shown modally by its "Search".
#include <QDialog>
#include <QThreadPool>
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;

namespace sv {

class IFilesTabHost;
class TtabFilesFrame;

class TfFilesFound : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kWidth = 640, kHeight = 408;

  TfFilesFound(TtabFilesFrame& tab, IFilesTabHost& host, QWidget* parent);
  ~TfFilesFound() override;

  void btnFindNowClick();
  void btnOpenFileClick();
  void btnAddToPlaylistClick();
  void btnAllClick();
  void ListBox1DblClick();
  // Re-evaluates "Add checked to Playlist" (also when the tab starts or ends naming a playlist).
  void ListBox1ChangeCheck();
  // The search's results, on the GUI thread.
  void SearchDone(const std::vector<std::string>& found);
  // Closing the program: the search stops at its next folder, and this waits for it.
  void CancelSearch();
  bool Searching() const { return searching_; }
  // The real path of a list item (its text may differ).
  std::string ItemPath(int row) const;
  // The tab lists a top folder: a search may start.
  void EnableSearch();

 public slots:
  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void RetranslateUi();
  void PlaceIndicator();

  QLabel* laPhrase;
  QLineEdit* Edit1;
  QPushButton* btnFindNow;
  QListWidget* ListBox1;
  QProgressBar* AniIndicator1;
  QPushButton* btnOpenFile;
  QPushButton* btnAddToPlaylist;
  QPushButton* btnAll;
  QPushButton* btnClose;
  TtabFilesFrame& tab_;
  IFilesTabHost& host_;
  QThreadPool pool_;
  std::atomic<bool> cancel_{false};
  uint64_t generation_ = 0;
  bool searching_ = false;
};

}  // namespace sv
