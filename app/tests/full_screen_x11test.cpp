// Full screen on X11 without a window manager, where the window state alone is only a wish: the
// window covers the screen, and comes back to its place, size and tab. Runs under a virtual X
// server (tests/run_under_xvfb.sh).
#include <QAction>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <functional>
#include <vector>

#include "app/main_window.h"
#include "app/master_controls.h"
#include "app/tests/main_window_test_support.h"
#include "common/app_state.h"
#include "common/ini_file.h"
#include "program/program_state.h"

using namespace sv;
using namespace sv::test;

namespace {

// The window on the screen with its file tab open (a window as tall as the tab).
bool ShownWithTheFilesTab(TfSVMainWin2& w) {
  if (!QTest::qWaitForWindowExposed(&w)) return false;
  w.OpenTab(kTabFiles);
  return WaitFor([&] { return w.height() > 500; });
}

}  // namespace

class FullScreenX11Test : public QObject {
  Q_OBJECT

 private slots:
  void theWindowCoversTheScreenAndComesBack() {
    if (QGuiApplication::platformName() != "xcb") QSKIP("needs Qt's X11 platform");
    TStartedOnlineWindow started;
    TfSVMainWin2& w = started.w;
    QVERIFY(ShownWithTheFilesTab(w));
    const QRect normal = w.geometry();
    const QRect screen = w.screen()->geometry();
    QVERIFY(normal != screen);
    auto* button = Child<QPushButton>(*w.MasterControlsFrame(), "btnFullScreen");

    // By the button, and by the keys' actions.
    const std::vector<std::pair<const char*, std::function<void()>>> ways = {
        {"button", [&] { QTest::mouseClick(button, Qt::LeftButton); }},
        {"keys", [&] { Child<QAction>(w, "EnterFullScreen")->trigger(); }},
    };
    const std::vector<std::function<void()>> leaves = {
        [&] { QTest::mouseClick(button, Qt::LeftButton); },
        [&] { Child<QAction>(w, "ExitFullscreen")->trigger(); },
    };
    for (size_t i = 0; i < ways.size(); ++i) {
      ways[i].second();
      QVERIFY2(WaitFor([&] { return w.geometry() == screen; }), ways[i].first);
      QVERIFY(IsFullScreen);
      SaveScreen(&w, "full_screen_x11");
      leaves[i]();
      QVERIFY2(WaitFor([&] { return !IsFullScreen && w.geometry().size() == normal.size(); }), ways[i].first);
      QCOMPARE(w.ActiveTab(), kTabFiles);
    }
  }

  // EXIT in full screen stores it with the width the window comes back to, and the next start is
  // full screen again and leaves it to that width.
  void exitInFullScreenKeepsItForTheNextStart() {
    if (QGuiApplication::platformName() != "xcb") QSKIP("needs Qt's X11 platform");
    TStartedOnlineWindow started;
    TfSVMainWin2& w = started.w;
    QVERIFY(ShownWithTheFilesTab(w));
    const int wider = w.width() + 60;  // not the width a start gives
    w.resize(wider, w.height());
    QVERIFY(WaitFor([&] { return w.width() == wider; }));
    const QRect normal = w.geometry();
    const QRect screen = w.screen()->geometry();
    QTest::mouseClick(Child<QPushButton>(*w.MasterControlsFrame(), "btnFullScreen"), Qt::LeftButton);
    QVERIFY(WaitFor([&] { return w.geometry() == screen; }));
    QTest::mouseClick(Child<QPushButton>(w, "btnExit"), Qt::LeftButton);
    QVERIFY(WaitFor([&] { return !w.isVisible(); }));
    TIniFile stored;
    QVERIFY(stored.LoadFromFile(started.home.ConfigFile()));
    QVERIFY(stored.ReadBool("Options", "Fullscreen", false));
    QCOMPARE(stored.ReadInteger("Options", "Win width", 0), normal.width());

    TFakeEnv fake;
    TfSVMainWin2 next(fake.Make());
    StartWithViews(next);
    QVERIFY(QTest::qWaitForWindowExposed(&next));
    QVERIFY(WaitFor([&] { return next.geometry() == screen; }));
    QVERIFY(IsFullScreen);
    QCOMPARE(Child<QPushButton>(*next.MasterControlsFrame(), "btnFullScreen")->text(), QString("Normal Screen"));
    SaveScreen(&next, "full_screen_x11_next_start");
    QTest::mouseClick(Child<QPushButton>(*next.MasterControlsFrame(), "btnFullScreen"), Qt::LeftButton);
    QVERIFY(WaitFor([&] { return !IsFullScreen && next.geometry() != screen; }));
    QCOMPARE(next.width(), normal.width());
  }
};

SV_WIDGET_TEST_MAIN(FullScreenX11Test)
#include "full_screen_x11test.moc"
