// The karaoke windows in the main window: the font dialog, the karaoke window whose panels live in
// the lyrics tab (or float in its own window), the second karaoke window, and what the window asks
// of them.
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/main_window.h"
#include "browser/font_dialog.h"
#include "browser/lyrics_form.h"
#include "browser/lyrics_form2.h"
#include "program/program_state.h"
#include "song/id3v2.h"
#include "song/midi_io.h"
#include "song/mp3_file.h"
#include "synth/render_host.h"

namespace sv {
namespace {

// Passes the karaoke window's requests on to the main window. It holds only a reference, so each
// answer is the window's state at the moment of the call.
class TMainKaraokeHost : public IKaraokeHost {
 public:
  explicit TMainKaraokeHost(TfSVMainWin2& w) : w_(w) {}
  QWidget* LyricsDock() override { return w_.LyricsDock(); }
  void EnableLyricsButton(bool on) override { w_.SetTabEnabled(kTabLyrics, on); }
  // Moves to the files tab only from the lyrics tab; a user on another page stays there.
  void LeaveLyricsTab() override {
    if (w_.ActiveTab() == kTabLyrics) w_.OpenTab(kTabFiles);
  }
  void ShowLyricsTab() override { w_.OpenTab(kTabLyrics); }
  TID3v2* ID3v2Tag() override { return w_.ID3v2Tag(); }
  // Without a dialog function the answer is an empty text, which callers read as a cancelled
  // dialog.
  QString OpenFile(const TOpenDialogRequest& request) override {
    return w_.Env().OpenDialog ? w_.Env().OpenDialog(request) : QString();
  }

 private:
  TfSVMainWin2& w_;
};

}  // namespace

void TfSVMainWin2::CreateKaraokeViews() {
  laLyricsForm = new QWidget(Tabs[kTabLyrics]);
  laLyricsForm->setObjectName("laLyricsForm");
  auto* dock = new QVBoxLayout(laLyricsForm);
  dock->setContentsMargins(0, 0, 0, 0);
  dock->setSpacing(0);
  auto* page = new QVBoxLayout(Tabs[kTabLyrics]);
  page->setContentsMargins(4, 4, 4, 4);
  page->addWidget(laLyricsForm);

  // The order follows the references: the karaoke window takes the host and the font dialog, and
  // the second karaoke window takes the first.
  karaokeHost_ = std::make_unique<TMainKaraokeHost>(*this);
  fontDialog_ = std::make_unique<TMyFontDialog>(this);
  lyrics_ = std::make_unique<TfLyrics>(engine_, *karaokeHost_, *fontDialog_, this);
  lyrics2_ = std::make_unique<TfLyrics2>(*lyrics_, this);
  // The arrangement settings reach the karaoke window through these calls. Each tests lyrics_ when
  // it runs, so without the window the sync reads as 0.0 and the other two do nothing.
  arrSettings_.SetKaraoke({[this] { return lyrics_ ? lyrics_->LyricsSync() : 0.0; },
                           [this](double s) {
                             if (lyrics_) lyrics_->SetLyricsSync(s);
                           },
                           [this](TIniFile& arr) {
                             if (lyrics_) lyrics_->SaveSettings(arr);
                           }});
}

// Decides between docked and floating lyrics before the first tab is opened. The tab is passed by
// reference because a stored lyrics tab cannot be opened while the karaoke floats: kTabLyrics then
// becomes kTabFiles.
void TfSVMainWin2::KaraokeFirstShow(int& tab) {
  const TID3v2* tag = ID3v2Tag();
  // A MIDI song counts as having lyrics when its LyricsNote is below 255, an MP3 when its tag
  // holds a non-empty SYLT text. The pointers are tested before they are followed.
  const bool lyrics = (MidiIO && MidiIO->LyricsNote < 255) ||
                      (engine_.MP3Loaded && tag != nullptr && tag->SYLT.TextContent && !tag->SYLT.TextContent->empty());
  const bool floating = KaraokeFloats();
  btnLyrics->setEnabled(lyrics && !floating);
  if (!lyrics_) return;
  if (floating) {
    if (tab == kTabLyrics) tab = kTabFiles;
    if (lyrics) lyrics_->show();
  } else {
    lyrics_->DockPanels();
  }
  // An enabled button means lyrics are present and docked, so a floating window does not get this
  // call here.
  if (btnLyrics->isEnabled()) lyrics_->CreateLyrics();
}

void TfSVMainWin2::RelayoutKaraoke() {
  // The lyrics tab's lines are laid out again once the window has its new size.
  if (!btnLyrics->isEnabled() || !btnLyrics->isChecked()) return;
  // The zero delay lets the pending events run first. With this as the context, Qt drops the call
  // if the window is destroyed before then.
  QTimer::singleShot(0, this, [this] {
    if (lyrics_) lyrics_->LayoutLyrics(true);
  });
}

bool TfSVMainWin2::KaraokeFloats() const { return lyrics_ && lyrics_->Floating(); }

void TfSVMainWin2::KaraokeSongOpened() {
  if (lyrics_) lyrics_->SongOpened();
}

void TfSVMainWin2::KaraokeStartPlayback() {
  if (lyrics_) lyrics_->StartPlayback();
}

// Returns false when the karaoke is docked or absent, leaving the caller to show the tab. Past
// that test lyrics_ is known to exist.
bool TfSVMainWin2::ShowFloatingKaraoke() {
  if (!KaraokeFloats()) return false;
  btnLyrics->setChecked(false);
  lyrics_->show();
  lyrics_->raise();
  lyrics_->activateWindow();
  return true;
}

// Appends to the lists without clearing them. Both lyric lists grow in the same pass, so with
// lists that start empty, entry i of one belongs to entry i of the other.
void TfSVMainWin2::FillKaraokeTexts(TRenderOptions& options) const {
  if (!lyrics_) return;
  for (int i = 0; i < lyrics_->LyricCount(); ++i) {
    options.LyricTexts.push_back(lyrics_->LyricText(i));
    options.LyricLineStarts.push_back(lyrics_->LyricStartsLine(i));
  }
  // Chords come from the MIDI song alone; without one the count is 0 and the loop adds nothing.
  const int chords = MidiIO ? static_cast<int>(MidiIO->Chords.size()) : 0;
  for (int i = 0; i < chords; ++i) options.ChordTexts.push_back(lyrics_->FormatChordName(i));
}

}  // namespace sv
