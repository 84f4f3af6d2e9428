// A plug-in's own editor on X11: the editor window hands its native child window to the plug-in,
// takes the editor's size, idles it while shown and closes it with the window. Runs under a
// virtual X server (tests/run_under_xvfb.sh).
#include <QGuiApplication>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <dlfcn.h>

#include <algorithm>
#include <cmath>

#include "app/effects_frame.h"
#include "app/main_window.h"
#include "app/tests/main_window_test_support.h"
#include "app/vst_plugin_editor.h"
#include "common/app_state.h"
#include "common/rounding.h"
#include "program/program_state.h"
#include "synth/vst/vst_host.h"

using namespace sv;
using namespace sv::test;

namespace {

// Looks the symbol up in the plug-in's own loaded library, so each test plug-in answers for
// itself. The callers call the result without a null check, so the name must be one that the test
// plug-ins export.
template <class F>
F Export(const TVSTPlugin& p, const char* name) {
  return reinterpret_cast<F>(::dlsym(p.FDLLHandle, name));
}

// The export writes the length of its opcode log into n and returns the first entry; the count
// covers everything logged so far, not just what came since the last call.
long TimesReceived(const TVSTPlugin& p, int32_t opcode) {
  int32_t n = 0;
  const int32_t* ops = Export<const int32_t* (*)(int32_t*)>(p, "TestPluginOpcodes")(&n);
  return std::count(ops, ops + n, opcode);
}

bool Received(const TVSTPlugin& p, int32_t opcode) { return TimesReceived(p, opcode) > 0; }

}  // namespace

class VstEditorX11Test : public QObject {
  Q_OBJECT

 private slots:
  void editorsDrawIntoTheirWindow() {
    if (QGuiApplication::platformName() != "xcb") QSKIP("needs Qt's X11 platform");
    TStartedOnlineWindow started;
    TfSVMainWin2& w = started.w;
    Child<QToolButton>(w, "btnEffects")->click();
    TFrameEffects& panel = *w.MasterEffectsFrame();
    // The order matters: the loop below uses one index for the chain, the panel's list rows and
    // widths, so editor400 must come first.
    for (const char* kind : {"editor400", "editor800"}) {
      auto plugin = OpenVstPlugin64(std::string(TEST_PLUGIN_DIR) + "/testplug_" + kind + ".so");
      QVERIFY(plugin);
      panel.AddVstPlugin(AllVSTPlugins.Add(std::move(plugin)));
    }
    panel.SetVstExpanded(true);
    const auto chain = ChnlVSTEffects(-1).Snapshot();
    const int widths[] = {400, 800};
    for (int i = 0; i < 2; ++i) {
      TVSTPlugin& p = *chain[i];
      // The edit button acts on the selected row, so the row is set before the click.
      Child<QListWidget>(panel, "lbVSTPlugins")->setCurrentRow(i);
      Child<QPushButton>(panel, "btnEditVST")->click();
      auto* e = static_cast<TfVSTPluginEditor*>(p.EditWindow);
      QVERIFY(e != nullptr);
      QVERIFY(QTest::qWaitForWindowExposed(e));
      QVERIFY(e->Embeds());
      QVERIFY(e->HasEditor());
      // The plug-in got the X11 id of the window's native child.
      void* window = Export<void* (*)()>(p, "TestPluginEditorWindow")();
      QVERIFY(e->WinHandle != 0);
      QCOMPARE(window, reinterpret_cast<void*>(Child<QWidget>(*e, "EditorHost")->winId()));
      QCOMPARE(reinterpret_cast<WId>(window), e->WinHandle);
      QVERIFY(p.FEditOpen);
      const float editorWidth = widths[i] * DpiFactor;
      // With a DpiFactor of 1.25 the 400 wide editor asks for 500 and the 800 wide one for 1000; a
      // result not above kVstEditorMinWidth gives that minimum instead.
      const int expected = editorWidth > kVstEditorMinWidth ? RoundHalfEven(editorWidth) : kVstEditorMinWidth;
      QCOMPARE(e->width(), expected);
      QCOMPARE(e->height(), RoundHalfEven(300 * DpiFactor + kVstEditorBarHeight));
      QVERIFY(!Child<QWidget>(*e, "RectangleParams")->isVisible());
      // Idle calls arrive while the event loop runs, so this waits instead of checking once.
      QVERIFY(WaitFor([&] { return Received(p, vst::effEditIdle); }));
      if (i == 1) SaveScreen(e, "vst_editor");
      // Minimised and restored, or hidden and shown: the editor stays open, it is not opened twice.
      e->showMinimized();
      QVERIFY(WaitFor([&] { return e->isMinimized(); }));
      e->showNormal();
      QVERIFY(QTest::qWaitForWindowExposed(e));
      e->hide();
      e->show();
      QVERIFY(QTest::qWaitForWindowExposed(e));
      // The log still holds the open from the first click, so exactly one means that neither
      // restoring nor showing again sent another.
      QCOMPARE(TimesReceived(p, vst::effEditOpen), 1L);
      // Checked before close(), so that the effEditClose found afterwards can only come from
      // closing the window.
      QVERIFY(!Received(p, vst::effEditClose));
      e->close();
      QVERIFY(!p.FEditOpen);
      QVERIFY(Received(p, vst::effEditClose));
    }
    // The views go before the host, as an editor window must not outlive its plug-in.
    w.CloseEffectsViews();
    FreeVSTHost();
  }
};

SV_WIDGET_TEST_MAIN(VstEditorX11Test)
#include "vst_editor_x11test.moc"
