#pragma once
// The program's QApplication: every exception that leaves an event handler goes to the
// exception hook instead of ending the program. Also the program's look and its base language.
#include <QApplication>

namespace sv {

class TSonavellApplication : public QApplication {
  Q_OBJECT

 public:
  TSonavellApplication(int& argc, char** argv);
  bool notify(QObject* receiver, QEvent* event) override;
};

// The dark look of the program's windows (Fusion with the program's colours).
void ApplyProgramStyle(QApplication& app);
// The engine modules' start-up that the program runs before its first window: the synthesis
// tables and the worker count (the effect modules set themselves up).
void InitProgramModules();
// Loads the compiled-in English texts as the base every other language falls back to.
bool InstallBaseTranslation(QApplication& app);

}  // namespace sv
