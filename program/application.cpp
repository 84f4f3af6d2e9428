/*
 * Passes exceptions that escape event handling to the exception hook. The free functions set the
 * style and palette, fill the synthesis tables, install the base texts and poll until Qt's pool
 * threads are gone.
 */
#include "program/application.h"

#include <QPalette>
#include <QStyleFactory>
#include <QTranslator>
#include <chrono>
#include <thread>

#include "common/debug_out.h"
#include "platform/system_info.h"
#include "program/exception_hook.h"
#include "program/program_icons.h"
#include "synth/synth_setup.h"

namespace sv {

TSonavellApplication::TSonavellApplication(int& argc, char** argv) : QApplication(argc, argv) {
  setApplicationName("Sonavell64");
  setOrganizationName("Sonavell");
  setWindowIcon(ProgramIcon());
}

// Qt does not support exceptions passing through its event loop, so they stop here; false tells
// the sender that the event was not handled.
bool TSonavellApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (...) {
    HandleException(std::current_exception(), "notify");
    return false;
  }
}

void ApplyProgramStyle(QApplication& app) {
  app.setStyle(QStyleFactory::create("Fusion"));
  QPalette p;
  const QColor window(0x26, 0x2b, 0x30), base(0x1c, 0x20, 0x24), button(0x33, 0x3a, 0x41), text(0xe8, 0xe8, 0xe8);
  p.setColor(QPalette::Window, window);
  p.setColor(QPalette::WindowText, text);
  p.setColor(QPalette::Base, base);
  p.setColor(QPalette::AlternateBase, window);
  p.setColor(QPalette::ToolTipBase, QColor(0x3a, 0x42, 0x4a));
  p.setColor(QPalette::ToolTipText, text);
  p.setColor(QPalette::Text, text);
  p.setColor(QPalette::Button, button);
  p.setColor(QPalette::ButtonText, text);
  p.setColor(QPalette::BrightText, kGold);
  p.setColor(QPalette::Highlight, QColor(0x3a, 0x7b, 0xbf));
  p.setColor(QPalette::HighlightedText, Qt::white);
  p.setColor(QPalette::Link, kGold);
  // The calls above name no colour group and so set every group; the disabled grey has to come
  // after them or it would be overwritten.
  for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
    p.setColor(QPalette::Disabled, role, QColor(0x80, 0x80, 0x80));
  app.setPalette(p);
}

void InitProgramModules() { InitSynthTables(); }

void WaitForPoolThreadsToEnd(int timeoutMs) {
  using namespace std::chrono;
  const auto end = steady_clock::now() + milliseconds(timeoutMs);
  // Polls once a millisecond and gives up silently at the deadline; with a timeout of 0 it returns
  // without sleeping.
  while (CountThreadsNamed(kQtPoolThreadName) > 0 && steady_clock::now() < end)
    std::this_thread::sleep_for(milliseconds(1));
}

bool InstallBaseTranslation(QApplication& app) {
  auto* english = new QTranslator(&app);
  if (!english->load(":/i18n/sonavell_en.qm")) {
    DebugOut("The English texts could not be loaded");
    return false;
  }
  // Qt asks the translator installed last first, so this one has to go in before any other
  // language.
  return QApplication::installTranslator(english);
}

}  // namespace sv
