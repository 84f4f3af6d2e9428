// The main window's side of the packed-SoundFont tab: the frame on its page, what the frame asks of
// the window (playing, the wait popup, the SoundFont changes, the manager, the browser) and what
// the open dialog, the manager and the closing ask of it.
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "app/main_window.h"
#include "app/wait_popup.h"
#include "browser/sfvx_files_frame.h"
#include "platform/folders.h"
#include "program/program_state.h"

namespace sv {

class TfSVMainWin2::TSFVXHost final : public ISFVXHost {
 public:
  explicit TSFVXHost(TfSVMainWin2& w) : w_(w) {}

  bool SomethingPlays() override { return w_.Engine().Playing || LiveMode; }
  void ShowDownloadPopup() override { w_.ShowAniWaitForm(TWaitPopup::kDownloading); }
  void SetDownloadProgress(int64_t value, int64_t maximum) override {
    // A bar counts in int: larger files count in larger steps.
    const int64_t step = maximum / INT32_MAX + 1;
    w_.SetWaitProgress(static_cast<int>(std::min(value, maximum) / step), static_cast<int>(maximum / step));
  }
  void HideDownloadPopup() override { w_.HideAniWaitForm(); }
  TSf2Riff* ExtractSFVXFile(const std::string& path) override { return fonts().ExtractSFVXFile(path); }
  void AddFileToLists(const std::string& path) override { w_.Engine().SoundFonts.SF2Files.AddFileToLists(path); }
  void ChangeDefSF2(TSf2Riff* sf, bool all) override { fonts().ChangeDefSF2(sf, all); }
  bool ChangeChnlSF2(TSf2Riff* sf, int ch) override { return fonts().ChangeChnlSF2(sf, ch); }
  TSf2Riff* ReplacementSoundFont(const std::string& guid) override { return fonts().ReplacementSoundFont(guid); }
  void RetireSoundFont(TSf2Riff* sf) override { fonts().RetireSoundFont(sf); }
  void ManageSoundFonts() override {
    if (w_.btnManageSFs != nullptr) w_.btnManageSFs->click();
  }
  bool OpenUrl(const QUrl& url) override { return w_.Env().OpenUrl && w_.Env().OpenUrl(url); }

 private:
  TSoundFontController& fonts() const { return w_.SoundFontController(); }
  TfSVMainWin2& w_;
};

void TfSVMainWin2::CreateSFVXViews() {
  sfvxHost_ = std::make_unique<TSFVXHost>(*this);
  sfvxFiles_ = std::make_unique<TFrameSFVXFiles>(engine_, *sfvxHost_, CreateHttpsTransport(), Tabs[kTabSFVX]);
  auto* page = new QVBoxLayout(Tabs[kTabSFVX]);
  page->setContentsMargins(0, 0, 0, 0);
  page->addWidget(sfvxFiles_.get());
  sfvxFiles_->SetOffers(LoadSFVXOffers(ProgramFolder() + "/" + kSFVXOffersFile));
}

bool TfSVMainWin2::SFVXUninstall(const std::string& guid, bool askIf) {
  return sfvxFiles_ && sfvxFiles_->Uninstall(guid, askIf);
}

}  // namespace sv
