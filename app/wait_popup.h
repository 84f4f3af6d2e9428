#pragma once
// The wait popup of long operations, under the main window's top area: a text, a percent text, a
// progress bar and, while audio files are written, "Cancel writing files".
#include <QFrame>
#include <string>

class QLabel;
class QProgressBar;
class QPushButton;

namespace sv {

class TWaitPopup : public QFrame {
  Q_OBJECT

 public:
  // 0 expanding a packed SoundFont (name), 1 writing a file (name), 2 the text as it stands,
  // 3 downloading the new version, 4 downloading, 5 finalizing.
  enum Mode : int { kExpanding = 0, kWriting = 1, kKeepText = 2, kNewVersion = 3, kDownloading = 4, kFinalizing = 5 };

  explicit TWaitPopup(QWidget* parent);

  // The popup in that mode; name: the file that mode 0 or 1 names.
  void ShowMode(int mode, const std::string& name);
  void SetPercent(int percent);
  // The bar at value of 0..maximum.
  void SetProgress(int value, int maximum);
  void SetText(const QString& text);

 signals:
  void cancelClicked();

 private:
  QLabel* laText;
  QLabel* laPercent;
  QProgressBar* ProgressBar1;
  QPushButton* btnCancel;
};

}  // namespace sv
