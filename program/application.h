#pragma once
// The program's QApplication: every exception that leaves an event handler goes to the
// exception hook instead of ending the program. Also the program's look, its base language, and
// the end of Qt's pool threads before the program's own end.
#include <QApplication>
#include <string_view>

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

// The name Qt gives the threads of its pools.
inline constexpr std::string_view kQtPoolThreadName = "Thread (pooled)";

// Waits, timeoutMs at most, until no thread of a Qt thread pool runs any more. A pool that goes
// (the global one goes with the application) waits until its threads have stopped working, not
// until they have ended: each thread gives back Qt's data of the thread in its very last step, a
// step that Qt Core forgets once it is unloaded at the end of the process. A process that ends
// before its pool threads leaves that data behind, and the leak check of the sanitizer build
// reports it (now and then, as the threads are quick or slow).
void WaitForPoolThreadsToEnd(int timeoutMs = 2000);

// Declared before the application, it ends after it: then waits for the pool threads to end.
struct TPoolThreadsEndFirst {
  TPoolThreadsEndFirst() = default;
  TPoolThreadsEndFirst(const TPoolThreadsEndFirst&) = delete;
  TPoolThreadsEndFirst& operator=(const TPoolThreadsEndFirst&) = delete;
  ~TPoolThreadsEndFirst() { WaitForPoolThreadsToEnd(); }
};

}  // namespace sv
