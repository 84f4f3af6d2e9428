#pragma once
// SIGTERM and SIGINT close the main window the normal way (as a logout would), on the GUI thread.
#include <QObject>

class QSocketNotifier;
class QWidget;

namespace sv {

class TSignalCloser : public QObject {
  Q_OBJECT

 public:
  explicit TSignalCloser(QWidget* window);
  ~TSignalCloser() override;

 private:
  QWidget* window_;
  QSocketNotifier* notifier_ = nullptr;
};

}  // namespace sv
