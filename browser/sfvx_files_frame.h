#pragma once
// TFrameSFVXFiles: the main window's tab of packed SoundFonts offered by the download server. The
// user picks one, downloads it with progress, pause and cancel; it is checked against its offer,
// installed in the data folder, expanded and put where an older copy was in use. The frame also
// owns Uninstall, which takes a packed SoundFont out of use everywhere and deletes its cache.
//
// The transfer runs on a thread of its own: ReceiveDataEvent hands each block's count to the GUI
// thread, reads AbortDownload and waits while Pause is reset; DoEndDownload runs on the GUI thread.
#include <QFrame>
#include <QUrl>
#include <array>
#include <atomic>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>

#include "browser/sfvx_offers.h"
#include "platform/sync_event.h"
#include "program/http_transport.h"
#include "soundfont/soundfont_set.h"

class QLabel;
class QListWidget;
class QPushButton;

namespace sv {

class TEngine;

// What the frame asks of the main window.
class ISFVXHost {
 public:
  virtual ~ISFVXHost() = default;
  virtual bool SomethingPlays() = 0;
  // The wait popup in its downloading mode, its progress bar, and hiding it.
  virtual void ShowDownloadPopup() = 0;
  virtual void SetDownloadProgress(int64_t value, int64_t maximum) = 0;
  virtual void HideDownloadPopup() = 0;
  // A fresh cache and the list entry for the packed file; the SoundFont opened.
  virtual TSf2Riff* ExtractSFVXFile(const std::string& path) = 0;
  virtual void AddFileToLists(const std::string& path) = 0;
  virtual void ChangeDefSF2(TSf2Riff* sf, bool all) = 0;
  virtual bool ChangeChnlSF2(TSf2Riff* sf, int ch) = 0;
  // The free packed GM SoundFont when its file exists and it has another GUID, else the standard
  // GM SoundFont when its file exists; opened. Null when neither.
  virtual TSf2Riff* ReplacementSoundFont(const std::string& guid) = 0;
  // Retires the SoundFont: it leaves the list, every table points away from it, and it is freed
  // once nothing uses it.
  virtual void RetireSoundFont(TSf2Riff* sf) = 0;
  virtual void ManageSoundFonts() = 0;
  virtual bool OpenUrl(const QUrl& url) = 0;
};

class TFrameSFVXFiles : public QFrame {
  Q_OBJECT

 public:
  // The engine outlives the frame.
  TFrameSFVXFiles(TEngine& engine, ISFVXHost& host, std::shared_ptr<IHttpTransport> http, QWidget* parent);
  ~TFrameSFVXFiles() override;  // an unfinished download is aborted and its thread joined

  // Replaces the offers and the list.
  void SetOffers(TSFVXOffers offers);
  const TSFVXOffers& Offers() const { return offers_; }
  void SetTransport(std::shared_ptr<IHttpTransport> http) { http_ = std::move(http); }

  // link empty: the selected offer from the server's base address; otherwise the https link,
  // whose file name must be that of an offer (whose size and digest it is checked against).
  void Download(const std::string& link);
  // Uses of the packed SoundFont with that GUID go to the replacement, it is freed and its cache
  // deleted; askIf: the user is asked first (when its cache exists). False when the user said No.
  bool Uninstall(const std::string& guid, bool askIf);
  // After installing: the new copy where Uninstall took the old one away, then the manager.
  void ReassignInstalledSoundFont();
  // Offline: the two web buttons and the list of offers (whose choice starts a download) are off.
  void DisableWebFunctions();
  // The closing: a running download is aborted and waited for, pumping events; none starts after.
  void AbortAndWait();

  void btnDownloadClick();
  void btnPauseClick();
  void btnCancelClick();
  void ListBox1Click();
  void btnWeb1Click();
  void btnWeb2Click();

  bool Downloading = false;
  std::atomic<bool> AbortDownload{false};
  SyncEvent Pause{SyncEvent::Mode::ManualReset, true};  // set: the transfer runs
  bool Extract = true;
  std::string URL, tmpFile, GUID, LFileName;
  TSoundFontRef newsf;  // held while it is put in place
  bool selDef = false, selAlt = false;
  std::array<bool, 16> selChls{};
  int selectedFile = -1;

 protected:
  void changeEvent(QEvent* event) override;

 private:
  struct TTransferEnd {
    THttpReply Reply;
    uint64_t Received = 0;
    bool WriteFailed = false;
  };
  // On the transfer's thread, for each block: the count goes to the GUI thread; Abort follows
  // AbortDownload; a reset Pause holds the transfer here.
  void ReceiveDataEvent(int64_t contentLength, int64_t readCount, bool& abort);
  void RunTransfer(std::shared_ptr<IHttpTransport> http, THttpRequest request, int64_t length);
  void DoEndDownload(TTransferEnd end);
  bool InstallDownload();
  void EndTransferControls();
  void RemoveTemporary();
  void OpenShop(const std::string& address);
  void ShowWhyNothingIsOffered();
  void RetranslateUi();

  QListWidget* ListBox1;
  QLabel* laNoOffers;  // over the empty list: why nothing is offered
  QPushButton* btnDownload;
  QPushButton* btnPause;
  QPushButton* btnCancel;
  QLabel* laNotice;
  QLabel* laWeb;
  QPushButton* btnWeb1;
  QPushButton* btnWeb2;
  TEngine& engine_;
  ISFVXHost& host_;
  std::shared_ptr<IHttpTransport> http_;
  TSFVXOffers offers_;
  TSFAllData offer_;  // the one being downloaded
  struct TFileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
  };
  std::unique_ptr<std::FILE, TFileCloser> FDownloadStream;
  std::string tmpFolder_;  // private folder of the temporary file
  std::thread transfer_;
};

}  // namespace sv
