#pragma once
// SIGTERM and SIGINT end the program in order whatever is open (as a logout or a service manager
// expects): every box and menu closes as Cancel, boxes that open while the program ends close
// the same way, an audio file being written is given up, then the main window closes the normal
// way and the message loop ends with 0.
#include <QObject>

class QSocketNotifier;
class QTimer;
class QWidget;

namespace sv {

class TSignalCloser : public QObject {
  Q_OBJECT

 public:
  explicit TSignalCloser(QWidget* window);
  ~TSignalCloser() override;
  // What a signal starts; also called directly.
  void BeginEnding();
  bool Ending() const { return ending_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Closes what is open; the window once no box or menu runs its own loop any more.
  void Step();

  QWidget* window_;
  QSocketNotifier* notifier_ = nullptr;
  QTimer* steps_ = nullptr;
  bool ending_ = false;
};

}  // namespace sv
