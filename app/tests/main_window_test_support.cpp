/*
 * Drives the main window for its widget tests: starts it, renders its song to samples, picks lines
 * in its lists and walks through its tabs. The window has to be started before the other helpers
 * can find their controls, and they then work through its own buttons, lists and handlers. Answers
 * to modal choosers are posted before the chooser opens and run from its event loop.
 * ClickFirstPresetLine returns a failure as text for the caller to compare, while ChooseLanguage
 * checks with QVERIFY itself.
 */
#include "app/tests/main_window_test_support.h"

#include <QComboBox>
#include <QEvent>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "app/channel_strip.h"
#include "app/languages.h"
#include "app/main_window.h"
#include "app/master_controls.h"
#include "common/app_state.h"
#include "browser/preset_choosers.h"
#include "browser/soundfont_chooser.h"
#include "program/program_state.h"
#include "song/midi_io.h"
#include "common/testsupport/test_support.h"
#include "synth/render_host.h"

namespace sv::test {

void StartWithViews(TfSVMainWin2& window) {
  window.FormCreate();
  window.CreateForms();
  window.show();
  window.MainTimer1Timer();  // the deferred start: VST host, start song or stored master effects
}

// The window is built in the initializer list, so the SoundFont is written after it exists but
// before StartWithViews runs the start-up.
TStartedOnlineWindow::TStartedOnlineWindow() : w(fake.Make()) {
  Offline = false;
  WriteFixtureSoundFont(home.DataFolder() / "Velorin2.sf2");
  StartWithViews(w);
}

std::array<TChnlCtrlFrame*, 16> StripsOf(const TfSVMainWin2& window) {
  std::array<TChnlCtrlFrame*, 16> strips{};
  for (int c = 0; c < 16; ++c) strips[static_cast<size_t>(c)] = window.ChannelStrips()[c];
  return strips;
}

std::vector<int16_t> RenderToWav(TfSVMainWin2& window, const std::filesystem::path& file) {
  // The file as the audio tab names a chosen one; the tab's own name afterwards.
  const std::string shown = window.OutputFileName();
  const bool chosen = window.OutputFileChosen();
  window.SetOutputFile(file.string(), true);
  window.Transport().btnPlayClick(true);
  // The name goes back while the run may still be writing, so this relies on the run having taken
  // its file name at the click.
  window.SetOutputFile(shown, chosen);
  // Both must hold, the run gone and the engine idle, before the file is read. A timeout gives an
  // empty vector, not half a song.
  if (!WaitFor([&] { return window.Transport().Run() == nullptr && !window.Engine().Playing; }, 60000)) return {};
  const std::string bytes = ReadWholeFile(file);
  // The samples start after 44 bytes of WAV header: a 52-byte file gives (52 - 44) / 2 = 4
  // samples. The size test also keeps the unsigned subtraction from wrapping on a shorter file.
  std::vector<int16_t> pcm(bytes.size() > 44 ? (bytes.size() - 44) / 2 : 0);
  if (!pcm.empty()) std::memcpy(pcm.data(), bytes.data() + 44, pcm.size() * 2);
  return pcm;
}

int PeakOf(const std::vector<int16_t>& pcm) {
  int peak = 0;
  // Widened to int first, since -32768 has the magnitude 32768, which int16_t cannot hold.
  for (int16_t s : pcm) peak = std::max(peak, std::abs(static_cast<int>(s)));
  return peak;
}

QListWidgetItem* ItemNamed(QListWidget* list, const QString& text) {
  for (int i = 0; i < list->count(); ++i)
    if (list->item(i)->text() == text) return list->item(i);
  return nullptr;
}

void ClickItem(QListWidget* list, QListWidgetItem* item) {
  // visualItemRect is in viewport coordinates, so a line scrolled out of view has to be brought in
  // before its centre can be clicked.
  list->scrollToItem(item);
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
}

void AnswerPickerLater(TfSF2_Presets* picker, const QString& line) {
  // The zero timer fires once an event loop runs, which is the picker's own when it is modal. With
  // the picker as context, the call is dropped if the picker is destroyed first.
  QTimer::singleShot(0, picker, [picker, line] {
    if (!WaitFor([picker] { return picker->isVisible(); })) return;
    auto* presets = Child<QListWidget>(*picker, "lbPresets");
    if (QListWidgetItem* item = ItemNamed(presets, line)) ClickItem(presets, item);
    // OK is pressed even when no line matched, so the picker still gets an answer.
    picker->findChild<QPushButton*>("btnOK")->click();
  });
}

void ClickInDropDownLater(TfSoundFonts* chooser, const QString& text) {
  QTimer::singleShot(0, chooser, [chooser, text] {
    if (!WaitFor([chooser] { return chooser->isVisible(); })) return;
    auto* fonts = Child<QListWidget>(*chooser, "lbSFonts");
    // No button follows here: the click on the item is the whole answer.
    if (QListWidgetItem* item = ItemNamed(fonts, text)) ClickItem(fonts, item);
  });
}

bool TShowCounter::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Show) ++Shows;
  return QObject::eventFilter(watched, event);
}

void OpenPresetPopup(TfSVMainWin2& window, int ch) {
  Child<QPushButton>(*window.ChannelStrips()[ch], "btnPreset")->click();
}

QString ClickFirstPresetLine(TfSVMainWin2& window, int ch) {
  TPresetsTreeForm* popup = window.PresetsTree();
  if (!popup->isVisible()) return "the popup is closed";
  Child<QTabWidget>(*popup, "TabControl1")->setCurrentIndex(1);
  auto* list = Child<QListWidget>(*popup, "lbAllPresets");
  if (list->count() == 0) return "the popup has no lines";
  QListWidgetItem* item = list->item(0);
  const QString line = item->text();
  ClickItem(list, item);
  // The line reads "bank:program name".
  const int bank = line.left(3).toInt(), program = line.mid(4, 3).toInt();
  TSoundFontSet& fonts = window.Engine().SoundFonts;
  const auto c = static_cast<size_t>(ch);
  if (!MidiIO || MidiIO->ChnlProgs[c].empty()) return "the channel has no program entry";
  // The index is clamped to the last entry: index 5 with two entries reads entry 1. The empty list
  // has been turned away above, so size() - 1 cannot wrap.
  const TArrProg& e = MidiIO->ChnlProgs[c][std::min<size_t>(fonts.ChnlProgIndex[c].load(), MidiIO->ChnlProgs[c].size() - 1)];
  if (e.Bank != bank || e.Prst != program)
    return QString("the entry is %1:%2 after a click on \"%3\"").arg(e.Bank).arg(e.Prst).arg(line);
  const RPresetDataPtr p = e.P.load();
  if (p == nullptr || p->Preset != program) return "the entry's preset is not the line's program";
  const std::vector<TSf2Riff*> retired = fonts.Retired();
  if (!fonts.Holds(p->Sf2) || std::find(retired.begin(), retired.end(), p->Sf2) != retired.end())
    return "the entry's preset is of a SoundFont no longer in use";
  return {};
}

void ChooseLanguage(TfSVMainWin2& window, int language) {
  Child<QComboBox>(*window.MasterControlsFrame(), "cbLanguages")->setCurrentIndex(language);
  // A text that differs in every language ("1 Options" is French too): the window has taken them.
  QVERIFY(WaitFor([&] { return Child<QToolButton>(window, "btnPlaylist")->text() == qtTrId("TfSVMainWin2.btnPlaylist"); }));
}

void EachTabInEachLanguage(TfSVMainWin2& window, const std::function<void(const char* language, const char* tab)>& look) {
  TfSVMainWin2& w = window;
  const std::pair<const char*, const char*> tabs[] = {
      {"btnOptions1", "options"}, {"btnPlaylist", "files"}, {"btnChnlCtrl", "channels"}, {"btnEffects", "effects"},
      {"btnAudioFile", "audio"},  {"btnSFVX", "sfvx"},      {"btnLyrics", "lyrics"}};
  for (int language = 0; language < kLanguageCount; ++language) {
    ChooseLanguage(w, language);
    for (auto [buttonName, name] : tabs) {
      QToolButton* button = Child<QToolButton>(w, buttonName);
      button->setEnabled(true);
      // The handler is called directly, so the button's checked state is set by hand first.
      button->setChecked(true);
      w.SideButtonClick(button);
      // Lets pending layout and paint events run before look examines the tab.
      QCoreApplication::processEvents();
      look(LanguageCode(language), name);
    }
  }
}

}  // namespace sv::test
