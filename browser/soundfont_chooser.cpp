/*
 * Fills a list with the known SoundFonts and hands the clicked one to the host, either as the
 * default or as one channel's SoundFont. ShowForChannel and ShowAsMenu set asMenu_ and chnl and
 * move the window before they call SetHeight, which reads all of these to build the rows,
 * highlight the one in use and fit the height. A click closes the window, then
 * ApplySoundFontChoice turns the current row into a loaded SoundFont. Rows carry paths instead of
 * pointers, so a listed choice is looked up again when it is applied.
 */
#include "browser/soundfont_chooser.h"

#include <QEvent>
#include <QKeyEvent>
#include <QListWidget>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>
#include <strings.h>

#include "browser/soundfont_manager.h"
#include "common/debug_out.h"
#include "program/program_state.h"
#include "program/startup_soundfonts.h"
#include "song/midi_io.h"
#include "soundfont/sample_cache.h"
#include "soundfont/soundfont_list.h"
#include "synth/channel_preset_lookup.h"

namespace sv {

// Ten spare pixels go below the rows: 5 items of 20 under a caption of 30 want 5 * 20 + 30 + 10 =
// 140. With no items the floor applies, 50 instead of 40. The screen limit comes last and wins:
// with the top at 700 on a screen of 768, 768 - 700 - 30 leaves 38.
int SoundFontChooserHeight(int items, int itemHeight, int captionHeight, int top, int screenHeight) {
  const int wanted = std::max(items * itemHeight + captionHeight + 10, captionHeight + 20);
  return std::min(wanted, screenHeight - top - captionHeight);
}

TfSoundFonts::TfSoundFonts(ISoundFontHost& main, QWidget* parent) : QDialog(parent), main_(main), engine_(main.Engine()) {
  setObjectName("TfSoundFonts");
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  lbSFonts = new QListWidget(this);
  lbSFonts->setObjectName("lbSFonts");
  lbSFonts->setUniformItemSizes(true);
  layout->addWidget(lbSFonts);
  resize(320, 200);
  connect(lbSFonts, &QListWidget::itemClicked, this, [this] { lbSFontsClick(); });
  RetranslateUi();
}

void TfSoundFonts::RetranslateUi() {
  //% "Choose SoundFont (ESC=Close)"
  setWindowTitle(qtTrId("TfSoundFonts.Caption"));
}

void TfSoundFonts::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LanguageChange) RetranslateUi();
  QDialog::changeEvent(event);
}

void TfSoundFonts::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    close();
    return;
  }
  QDialog::keyPressEvent(event);
}

// Row 0 has to be the "Open ..." item, since ApplySoundFontChoice recognises it by its row number;
// the sorted entries follow it.
void TfSoundFonts::SetHeight() {
  TSoundFontSet& fonts = engine_.SoundFonts;
  lbSFonts->clear();
  //% "Open ..."
  auto* open = new QListWidgetItem(qtTrId("TfSoundFonts.Open"), lbSFonts);
  open->setSizeHint(QSize(0, kItemHeight));
  main_.PruneSoundFontList();
  std::string selected = fonts.DefaultSf2File;
  if (chnl >= 0) {
    // A channel without a preset is looked up by the song's first program for it, or bank 0,
    // program 0 when it has none. A preset that is found is stored, so opening the chooser can
    // fill in the channel.
    if (fonts.ChnlPresets[chnl].load() == nullptr && MidiIO) {
      const auto& progs = MidiIO->ChnlProgs[chnl];
      const uint8_t bank = progs.empty() ? 0 : progs.front().Bank;
      const uint8_t prog = progs.empty() ? 0 : progs.front().Prst;
      if (RPresetDataPtr p = engine_.PresetLookup.LookupChannelPreset(chnl, bank, prog, false))
        fonts.ChnlPresets[chnl] = p;
    }
    // A preset whose SoundFont file is gone: the channel is looked up again in the default.
    RPresetDataPtr p = fonts.ChnlPresets[chnl].load();
    if (p != nullptr && p->Sf2 != nullptr && !IsExistingFile(p->Sf2->FileName)) {
      main_.ChangeChnlSF2(fonts.DefaultSF2Riff.load(), chnl);
      p = fonts.ChnlPresets[chnl].load();
    }
    // After this line a non-null p has a SoundFont, which the next line dereferences. Without a
    // preset, selected stays empty and no row is highlighted.
    if (p != nullptr && p->Sf2 == nullptr) fonts.ChnlPresets[chnl] = p = nullptr;
    selected = p != nullptr ? p->Sf2->FileName : std::string();
  }
  // Each item names its entry by path: a row left from before a change of the list finds no
  // entry, or its own.
  std::vector<std::pair<std::string, std::string>> names;
  for (int i = 0; i < fonts.SF2Files.Count(); ++i)
    if (PSF2Files e = fonts.SF2Files.Entry(i)) names.emplace_back(e->DispName, e->FName);
  std::sort(names.begin(), names.end(),
            [](const auto& a, const auto& b) { return strcasecmp(a.first.c_str(), b.first.c_str()) < 0; });
  for (const auto& [name, path] : names) {
    auto* item = new QListWidgetItem(QString::fromStdString(name), lbSFonts);
    item->setData(Qt::UserRole, QString::fromStdString(path));
    item->setSizeHint(QSize(0, kItemHeight));
    if (!selected.empty() && strcasecmp(path.c_str(), selected.c_str()) == 0) lbSFonts->setCurrentItem(item);
  }
  const int caption = asMenu_ ? 0 : style()->pixelMetric(QStyle::PM_TitleBarHeight);
  const int screenHeight = screen() != nullptr ? screen()->geometry().height() : 768;
  // The height depends on y(), so the window must be moved first; a top above the screen counts as
  // 0.
  resize(width(), SoundFontChooserHeight(lbSFonts->count(), kItemHeight, caption, std::max(0, y()), screenHeight));
}

// SF2ChooserChnl is the channel the host takes when ApplySoundFontChoice passes -1. setWindowFlags
// hides a window that is already visible, so show() has to come after it.
void TfSoundFonts::ShowForChannel(int ch, const QPoint& topLeft) {
  engine_.SoundFonts.SF2ChooserChnl = ch;
  asMenu_ = false;
  chnl = ch;
  setWindowFlags(Qt::Dialog);
  setModal(false);
  move(topLeft);
  SetHeight();
  show();
  raise();
}

void TfSoundFonts::ShowAsMenu(const QPoint& topLeft) {
  asMenu_ = true;
  chnl = -1;
  setWindowFlags(Qt::Popup);
  move(topLeft);
  SetHeight();
  exec();
}

void TfSoundFonts::lbSFontsClick() {
  if (lbSFonts->currentItem() == nullptr) return;
  close();
  ApplySoundFontChoice();
}

void TfSoundFonts::ApplySoundFontChoice() {
  TSoundFontSet& fonts = engine_.SoundFonts;
  QListWidgetItem* item = lbSFonts->currentItem();
  if (item == nullptr) return;
  // A packed file opened now would be listed without its cache: the build comes first.
  if (RefusedWhileSoundFontWorkRuns(main_)) return;
  // The choice is for the loaded song's channels: the song stays while the open dialog, a cache
  // build or the preset list serves events.
  const TSongHold hold;
  TSf2Riff* sf = nullptr;
  std::string path;
  if (lbSFonts->row(item) == 0) {
    path = fonts.DefaultSf2File;
    if (RPresetDataPtr p = chnl >= 0 ? fonts.ChnlPresets[chnl].load() : nullptr; p != nullptr && p->Sf2 != nullptr)
      path = p->Sf2->FileName;
    sf = main_.OpenSf2Dlg(path, false);
    if (sf == nullptr) return;
  } else {
    PSF2Files entry = fonts.SF2Files.Find(item->data(Qt::UserRole).toString().toStdString());
    if (entry == nullptr) return;  // the entry went meanwhile
    path = entry->FName;
    sf = main_.LoadListedSoundFont(entry);
    if (sf == nullptr) return;
    // A packed SoundFont gets a current cache before the default or a channel switches to it.
    if (sf->IsVXFile && !SampleCacheIsCurrent(*sf)) main_.ExtractSFVX(sf);
  }
  DebugOut("new fn=" + path);
  DebugOut("new default: " + sf->FileName);
  if (asMenu_) {
    main_.ChangeDefSF2(sf, true);
    return;
  }
  if (!LiveMode) main_.ArrHasChanged();
  main_.ChangeChnlSF2(sf, -1);
}

}  // namespace sv
