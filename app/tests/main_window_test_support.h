#pragma once
// What the main window's tests share besides the window tests' support: the window started with
// its views, a song rendered through it, and its languages and tabs in turn.
#include <QString>
#include <QWidget>
#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <vector>

#include "app/main_window.h"
#include "program/tests/widget_test_support.h"

class QListWidget;
class QListWidgetItem;

namespace sv {
class TChnlCtrlFrame;
class TfSF2_Presets;
class TfSoundFonts;
}

namespace sv::test {

// A control of the main window's own top area, found by its name (the channel effects window and
// the note strips, which are the window's children, have transport buttons of the same names).
template <class W>
W* TopChild(const QObject& window, const char* name) {
  return Child<W>(*Child<QWidget>(window, "layTop"), name);
}

// The main window created with its views, shown, its deferred start done.
void StartWithViews(TfSVMainWin2& window);
// A main window started with its views, online, over a test home whose data folder holds the
// default SoundFont.
struct TStartedOnlineWindow {
  TStartedOnlineWindow();
  TTestHome home;
  TFakeEnv fake;
  TfSVMainWin2 w;
};
// The window's strips in place by channel (null where none).
std::array<TChnlCtrlFrame*, 16> StripsOf(const TfSVMainWin2& window);
// The loaded song rendered to that WAV file through the sequencer's file output (the main
// window's "play to file"); the file's samples, none when the run did not end in time.
std::vector<int16_t> RenderToWav(TfSVMainWin2& window, const std::filesystem::path& file);
// The largest magnitude of the samples.
int PeakOf(const std::vector<int16_t>& pcm);

// Opens the preset popup from the channel's strip, as its button does.
void OpenPresetPopup(TfSVMainWin2& window, int ch);
// Clicks the first line of the open preset popup's "SoundFont" list as the user does: "" when the
// channel's current program entry of the song then has that line's bank and program, and a preset
// of that program from a SoundFont in use (not retired), else what is wrong.
QString ClickFirstPresetLine(TfSVMainWin2& window, int ch);
// The SoundFont and preset choosers as the user answers them: the list's item of that text (null
// when none), a click on it; the modal preset list's line chosen once it shows, then OK; the
// drop-down's item clicked once it shows (it runs modally).
QListWidgetItem* ItemNamed(QListWidget* list, const QString& text);
void ClickItem(QListWidget* list, QListWidgetItem* item);
void AnswerPickerLater(TfSF2_Presets* picker, const QString& line);
void ClickInDropDownLater(TfSoundFonts* chooser, const QString& text);

// Counts the times a window shows (the modal preset list asks once per show).
class TShowCounter : public QObject {
 public:
  explicit TShowCounter(QWidget* window) { window->installEventFilter(this); }
  int Shows = 0;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

// The language chosen in the window's chooser, once its texts show.
void ChooseLanguage(TfSVMainWin2& window, int language);
// Each language in turn, and in each every tab opened by its side button (enabled, as a song with
// lyrics and a connection would have it): look gets the language's code and the tab's name.
void EachTabInEachLanguage(TfSVMainWin2& window, const std::function<void(const char* language, const char* tab)>& look);

}  // namespace sv::test
