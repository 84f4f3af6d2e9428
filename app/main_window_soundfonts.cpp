// The main window's SoundFont views: the default SoundFont's row with its buttons, the SoundFont
// and preset choosers the strips and the menu button open, and what the SoundFont controller asks
// of the windows.
#include <QHBoxLayout>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <cmath>

#include "app/gui_render_host.h"
#include "app/main_window.h"
#include "app/wait_popup.h"
#include "browser/preset_choosers.h"
#include "browser/sfvx_files_frame.h"
#include "browser/soundfont_chooser.h"
#include "browser/soundfont_manager.h"
#include "common/file_names.h"
#include "common/user_dialogs.h"
#include "program/info_form.h"

namespace sv {

// Answers what the SoundFont controller asks of the windows. As a nested class it can use the
// window's private members, and it holds the window by reference, so it must not outlive it.
class TfSVMainWin2::TSoundFontViews final : public ISoundFontViews {
 public:
  explicit TSoundFontViews(TfSVMainWin2& w) : w_(w) {}

  std::string ChooseFile(const TOpenDialogRequest& request) override {
    return w_.env_.OpenDialog ? w_.env_.OpenDialog(request).toStdString() : std::string();
  }
  // The chooser is built from the controller, so the controller exists first; until the chooser is
  // there the null test answers false.
  bool ChoosingTheDefault() const override { return w_.sfChooser_ && w_.sfChooser_->AsMenu(); }
  bool AskYesNo(const std::string& question, int boxWidth) override {
    if (w_.env_.InfoBox) w_.env_.InfoBox->SetBoxWidth(boxWidth);
    const bool yes = ShowYesNo(question) == DialogResult::Yes;
    // The box outlives this question, so it gets the standard width back; otherwise the next text
    // would be shown at this question's width.
    if (w_.env_.InfoBox) w_.env_.InfoBox->SetBoxWidth(TfInfo::kWidth);
    return yes;
  }
  void HoldPlay(bool held) override { w_.transport_->HoldPlay(held); }
  void ShowDefaultSoundFont(const std::string& file) override {
    w_.btnChooseSF2->setText(QString::fromStdString(FileNameOnly(file)).replace("&", "&&"));  // not a mnemonic
  }
  // The popup goes up before the controls are switched off, and events are processed last, so the
  // window can paint this state before the build goes on. HideCacheBuild must follow, or the
  // controls stay off.
  void ShowCacheBuild(const std::string& file) override {
    w_.WaitPopup->ShowMode(TWaitPopup::kExpanding, file);
    w_.WaitPopup->raise();
    w_.btnExit->setEnabled(false);
    // The popup covers the window: nothing else may start while events are processed.
    w_.TabControl1->setEnabled(false);
    w_.layTop->setEnabled(false);
    ProcessMessages();
  }
  void ShowCacheProgress(int done, int count) override {
    // 100.0 keeps the division from cutting to whole numbers: 1 of 3 is 33.3 and shows 33, 2 of 3
    // shows 67. count must not be 0.
    w_.WaitPopup->SetPercent(static_cast<int>(std::lround(done * 100.0 / count)));
    w_.WaitPopup->SetProgress(done, count);
  }
  void ProcessEvents() override { ProcessMessages(); }
  void HideCacheBuild() override {
    w_.layTop->setEnabled(true);
    w_.TabControl1->setEnabled(true);
    w_.btnExit->setEnabled(true);
    w_.HideAniWaitForm();
  }
  bool DownloadRuns() const override { return w_.sfvxFiles_ && w_.sfvxFiles_->Downloading; }
  bool SFVXUninstall(const std::string& guid, bool askIf) override { return w_.SFVXUninstall(guid, askIf); }
  void ArrHasChanged() override { w_.ArrHasChanged(); }
  void LetGoOfRetiredSoundFonts() override {
    if (w_.presetsTree_) w_.presetsTree_->LetGoOfRetired();
  }
  void ForgetRunZones() override { w_.transport_->RenderHost().ForgetZones(); }

 private:
  TfSVMainWin2& w_;
};

// The controller takes the views by reference, so they are made first. Moving the unique_ptr into
// sfViews_ leaves the object where it is, and the reference stays valid. CreateSoundFontViews
// dereferences soundFonts_, so this must run before it.
void TfSVMainWin2::CreateSoundFontController() {
  auto views = std::make_unique<TSoundFontViews>(*this);
  soundFonts_ = std::make_unique<TSoundFontController>(engine_, *views);
  sfViews_ = std::move(views);
}

void TfSVMainWin2::CreateSoundFontViews() {
  presetPicker_ = std::make_unique<TfSF2_Presets>(this);
  sfChooser_ = std::make_unique<TfSoundFonts>(*soundFonts_, this);
  presetsTree_ = std::make_unique<TPresetsTreeForm>(engine_, *presetPicker_, *this, this);
  // The lookup gets a bare pointer; presetPicker_ keeps the ownership.
  engine_.PresetLookup.Context.Picker = presetPicker_.get();
  btnMenuSF2 = new QPushButton(QString::fromUtf8("\u25BE"), layTop);
  btnMenuSF2->setObjectName("btnMenuSF2");
  btnMenuSF2->setFixedWidth(28);
  laySoundFont->addWidget(btnMenuSF2);
  removeSF2_ = std::make_unique<TfRemoveSF2>(*soundFonts_, this);
  btnManageSFs = new QPushButton(layTop);
  btnManageSFs->setObjectName("btnManageSFs");
  laySoundFont->addWidget(btnManageSFs);
  RetranslateSoundFontViews();
  connect(btnChooseSF2, &QPushButton::clicked, this, [this] { btnChooseSF2Click(); });
  connect(btnMenuSF2, &QPushButton::clicked, this, [this] { btnMenuSF2Click(); });
  connect(btnManageSFs, &QPushButton::clicked, this, [this] { btnManageSFsClick(); });
  // EnableTransport passes over the menu and manager buttons while they are null, so it runs here,
  // after both exist, to set their state.
  EnableTransport();
  connect(this, &TfSVMainWin2::soundFontRequested, this, [this](int ch) {
    // While ExtractingSF2Riff is not null the request is dropped, not kept for later. ch indexes
    // strips_ unchecked, so it must be a valid channel.
    if (TChnlCtrlFrame* strip = strips_[ch]; strip && soundFonts_->ExtractingSF2Riff() == nullptr)
      sfChooser_->ShowForChannel(ch, strip->SoundFontPopupPos());
  });
  connect(this, &TfSVMainWin2::presetRequested, this, [this](int ch) {
    if (soundFonts_->ExtractingSF2Riff() == nullptr) ShowPresetChooser(ch);
  });
}

void TfSVMainWin2::ShowPresetChooser(int ch) {
  presetsTree_->ShowForChannel(ch);
  // The tree can still be hidden after ShowForChannel; it is placed at the strip only when it did
  // open.
  if (TChnlCtrlFrame* strip = strips_[ch]; strip && presetsTree_->isVisible())
    presetsTree_->move(strip->PresetPopupPos());
}

void TfSVMainWin2::btnChooseSF2Click() {
  if (soundFonts_->ExtractingSF2Riff() != nullptr) return;
  soundFonts_->OpenSf2Dlg(engine_.SoundFonts.DefaultSf2File, true);
  engine_.NotifyTransportChanged();
}

void TfSVMainWin2::RetranslateSoundFontViews() {
  // btnManageSFs is made after btnMenuSF2, so once it is there both can be used. An earlier call
  // does nothing.
  if (btnManageSFs == nullptr) return;
  //% "Choose the default SoundFont from the list"
  btnMenuSF2->setToolTip(qtTrId("TfSVMainWin2.btnMenuSF2.Hint"));
  //% "Manage SoundFonts"
  btnManageSFs->setText(qtTrId("TfSVMainWin2.btnManageSFs"));
}

void TfSVMainWin2::btnMenuSF2Click() {
  if (soundFonts_->ExtractingSF2Riff() != nullptr) return;
  sfChooser_->ShowAsMenu(btnMenuSF2->mapToGlobal(QPoint(0, btnMenuSF2->height())));
}

void TfSVMainWin2::btnManageSFsClick() {
  TSoundFontSet& fonts = engine_.SoundFonts;
  if (soundFonts_->ExtractingSF2Riff() != nullptr) return;
  soundFonts_->DropUnnamedEntries();
  // Kept to compare addresses and not read through later, as the manager can free this SoundFont.
  TSf2Riff* before = fonts.DefaultSF2Riff.load();
  removeSF2_->setWindowTitle(btnManageSFs->text());
  removeSF2_->exec();
  while (fonts.DefaultSF2Riff.load() == nullptr) btnChooseSF2Click();
  // The loop above ends with a default in place, so the pointer can be read. The file name is
  // taken over only when the default has changed.
  if (fonts.DefaultSF2Riff.load() != before) fonts.DefaultSf2File = fonts.DefaultSF2Riff.load()->FileName;
}

void TfSVMainWin2::ShowChannelSoundFont(int ch) {
  engine_.NotifyPresetChanged(ch);
  engine_.NotifySoundFontChanged(ch);
}

}  // namespace sv
