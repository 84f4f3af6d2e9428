// The folder picker's own dialog: its title and button, a chosen folder and a cancel.
#include <QApplication>
#include <QFileDialog>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <string>

#include "app/main_window.h"
#include "app/select_folder_dlg.h"
#include "app/tests/main_window_test_support.h"

using namespace sv;
using namespace sv::test;
namespace fs = std::filesystem;

// Drives the modal folder dialog from a timer queued before SelectFolderDlg is called, because
// that call returns only once the dialog has closed. The string passed in holds the start folder
// and receives the chosen one.
class SelectFolderTest : public QObject {
  Q_OBJECT

 private slots:
  void theFolderPicker() {
    TTestHome home;
    const fs::path start = home / "start";
    const fs::path chosen = home / "chosen";
    fs::create_directories(start);
    fs::create_directories(chosen);
    std::string dir = start.string();
    QString title, accept;
    QTimer::singleShot(0, [&] {
      auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      // Without a file dialog the title stays empty and the comparison below fails.
      if (d == nullptr) return;
      title = d->windowTitle();
      accept = d->labelText(QFileDialog::Accept);
      d->resize(640, 420);
      SaveScreen(d, "select_folder");
      d->selectFile(QString::fromStdString(chosen.string()));
      // QFileDialog's accept is protected, so it is called by name through the meta-object.
      QMetaObject::invokeMethod(d, "accept");
    });
    QVERIFY(SelectFolderDlg(dir));
    QCOMPARE(title, QString("Select Directory"));
    QCOMPARE(accept, QString("Select"));
    QCOMPARE(dir, chosen.string());

    QTimer::singleShot(0, [&] {
      if (auto* d = QApplication::activeModalWidget()) static_cast<QDialog*>(d)->reject();
    });
    QVERIFY(!SelectFolderDlg(dir));
    // After a cancel the string still holds the folder from the first round.
    QCOMPARE(dir, chosen.string());
  }
};

SV_WIDGET_TEST_MAIN(SelectFolderTest)
#include "select_folder_widgettest.moc"
