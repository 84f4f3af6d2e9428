#include "app/tests/main_window_test_support.h"

#include <QComboBox>
#include <QToolButton>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "app/languages.h"
#include "app/main_window.h"
#include "app/master_controls.h"
#include "common/testsupport/test_support.h"
#include "synth/render_host.h"

namespace sv::test {

void StartWithViews(TfSVMainWin2& window) {
  window.FormCreate();
  window.CreateForms();
  window.show();
  window.MainTimer1Timer();  // the deferred start: VST host, start song or stored master effects
}

std::array<TChnlCtrlFrame*, 16> StripsOf(const TfSVMainWin2& window) {
  std::array<TChnlCtrlFrame*, 16> strips{};
  for (int c = 0; c < 16; ++c) strips[static_cast<size_t>(c)] = window.ChannelStrips()[c];
  return strips;
}

std::vector<int16_t> RenderToWav(TfSVMainWin2& window, const std::filesystem::path& file) {
  // The file as the audio tab names a chosen one; the tab's own name afterwards.
  const std::string shown = std::exchange(window.OutFileName, file.string());
  const bool chosen = std::exchange(window.OutFileChosen, true);
  window.Transport().btnPlayClick(true);
  window.OutFileName = shown;
  window.OutFileChosen = chosen;
  if (!WaitFor([&] { return window.Transport().Run() == nullptr && !window.Engine().Playing; }, 60000)) return {};
  const std::string bytes = ReadWholeFile(file);
  std::vector<int16_t> pcm(bytes.size() > 44 ? (bytes.size() - 44) / 2 : 0);
  if (!pcm.empty()) std::memcpy(pcm.data(), bytes.data() + 44, pcm.size() * 2);
  return pcm;
}

int PeakOf(const std::vector<int16_t>& pcm) {
  int peak = 0;
  for (int16_t s : pcm) peak = std::max(peak, std::abs(static_cast<int>(s)));
  return peak;
}

void ChooseLanguage(TfSVMainWin2& window, int language) {
  Child<QComboBox>(*window.MasterControlsFrame(), "cbLanguages")->setCurrentIndex(language);
  QVERIFY(WaitFor([&] { return window.btnOptions1->text() == qtTrId("TfSVMainWin2.btnOptions1"); }));
}

void EachTabInEachLanguage(TfSVMainWin2& window, const std::function<void(const char* language, const char* tab)>& look) {
  TfSVMainWin2& w = window;
  const std::pair<QToolButton*, const char*> tabs[] = {
      {w.btnOptions1, "options"}, {w.btnPlaylist, "files"}, {w.btnChnlCtrl, "channels"}, {w.btnEffects, "effects"},
      {w.btnAudioFile, "audio"},  {w.btnSFVX, "sfvx"},      {w.btnLyrics, "lyrics"}};
  for (int language = 0; language < kLanguageCount; ++language) {
    ChooseLanguage(w, language);
    for (auto [button, name] : tabs) {
      button->setEnabled(true);
      button->setChecked(true);
      w.SideButtonClick(button);
      QCoreApplication::processEvents();
      look(LanguageCode(language), name);
    }
  }
}

}  // namespace sv::test
