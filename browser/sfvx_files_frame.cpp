/*
 * Downloads an offered packed SoundFont, checks it against its offer and installs it over an older
 * copy. The GUI thread sends a HEAD request while pumping events, then a worker thread writes the
 * bytes into a private temporary folder and posts its end back. Back on the GUI thread the file is
 * probed, renamed into place, and the uses of the old SoundFont move to the new one. The threads
 * share the abort flag, the pause event and the output stream, which is closed only after the
 * worker is joined. Uninstall notes which uses it took away, and ReassignInstalledSoundFont gives
 * them back.
 */
#include "browser/sfvx_files_frame.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <filesystem>

#include "common/app_state.h"
#include "common/debug_out.h"
#include "common/file_names.h"
#include "common/thread_exceptions.h"
#include "common/user_dialogs.h"
#include "program/program_state.h"
#include "program/program_texts.h"
#include "program/pumped_call.h"
#include "program/queued_call.h"
#include "program/startup_soundfonts.h"
#include "program/web_links.h"
#include "song/midi_io.h"
#include "soundfont/soundfont_list.h"
#include "synth/engine.h"

namespace sv {
namespace {

namespace fs = std::filesystem;

// Bounds the whole HEAD exchange, during which the user waits without a progress popup.
constexpr long kHeadTimeoutSec = 15;
constexpr long kLowSpeedSec = 30;

// The shop's notice, built in for the five languages.
constexpr LanguageTexts kDiscountNotice = {
    "Buy one of our SoundFonts and you will be entitled to a discount of up to 25% for SoundFonts in \"sf2\" format "
    "and up to 50% for soundFonts in \"sfvx\" format",
    "Acquista uno dei nostri SoundFont e avrai diritto a uno sconto fino al 25% sui SoundFont in formato \"sf2\" "
    "e fino al 50% sui SoundFont in formato \"sfvx\"",
    "Compre uno de nuestros SoundFonts y tendrá derecho a un descuento de hasta el 25% en SoundFonts en formato "
    "\"sf2\" y de hasta el 50% en SoundFonts en formato \"sfvx\"",
    "Kaufen Sie einen unserer SoundFonts und Sie erhalten einen Rabatt von bis zu 25% auf SoundFonts im Format "
    "\"sf2\" und bis zu 50% auf SoundFonts im Format \"sfvx\"",
    "Achetez l'un de nos SoundFonts et vous bénéficierez d'une remise allant jusqu'à 25% sur les SoundFonts au "
    "format \"sf2\" et jusqu'à 50% sur les SoundFonts au format \"sfvx\"",
};

// The toggle, the end of a transfer and a language change all set these button texts, so each call
// looks them up afresh in the current language.
QString StPause() {
  //% "Pause"
  return qtTrId("stPause");
}

QString StContinue() {
  //% "Continue"
  return qtTrId("stContinue");
}

void ShowDownloadError() {
  //% "Download error"
  ShowInfoBox(qtTrId("TFrameSFVXFiles.DownloadError").toStdString(), true);
}

// A null SoundFont matches no GUID, so callers can pass freshly loaded pointers without a check of
// their own.
bool SameGuidAs(const TSf2Riff* sf, const std::string& guid) { return sf != nullptr && SameGuid(sf->GUID, guid); }

}  // namespace

// The transport may be null: Download then creates the https one on first use.
TFrameSFVXFiles::TFrameSFVXFiles(TEngine& engine, ISFVXHost& host, std::shared_ptr<IHttpTransport> http,
                                 QWidget* parent)
    : QFrame(parent), engine_(engine), host_(host), http_(std::move(http)) {
  setObjectName("FrameSFVXFiles");
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(12, 12, 12, 12);
  column->setSpacing(10);

  auto* listRow = new QHBoxLayout();
  ListBox1 = new QListWidget(this);
  ListBox1->setObjectName("ListBox1");
  ListBox1->setSelectionMode(QAbstractItemView::SingleSelection);
  listRow->addWidget(ListBox1, 1);
  // A child of the list's viewport rather than a row, so the notice lies inside the empty list but
  // can't be selected.
  laNoOffers = new QLabel(ListBox1->viewport());
  laNoOffers->setObjectName("laNoOffers");
  laNoOffers->setTextFormat(Qt::PlainText);
  laNoOffers->setWordWrap(true);
  auto* inList = new QVBoxLayout(ListBox1->viewport());
  inList->addWidget(laNoOffers, 0, Qt::AlignTop);
  auto* buttons = new QVBoxLayout();
  btnDownload = new QPushButton(this);
  btnDownload->setObjectName("btnDownload");
  btnPause = new QPushButton(this);
  btnPause->setObjectName("btnPause");
  btnPause->setCheckable(true);
  btnCancel = new QPushButton(this);
  btnCancel->setObjectName("btnCancel");
  // Nothing can be pressed at first: a selected row enables the download button, a started
  // transfer the other two.
  for (QPushButton* b : {btnDownload, btnPause, btnCancel}) {
    b->setMinimumWidth(180);
    b->setEnabled(false);
    buttons->addWidget(b);
  }
  buttons->addStretch();
  listRow->addLayout(buttons);
  column->addLayout(listRow, 1);

  laNotice = new QLabel(this);
  laNotice->setObjectName("laNotice");
  laNotice->setTextFormat(Qt::PlainText);
  laNotice->setWordWrap(true);
  column->addWidget(laNotice);
  auto* webRow = new QHBoxLayout();
  laWeb = new QLabel(this);
  laWeb->setObjectName("laWeb");
  webRow->addWidget(laWeb);
  btnWeb1 = new QPushButton(this);
  btnWeb1->setObjectName("btnWeb1");
  btnWeb1->hide();
  btnWeb2 = new QPushButton(this);
  btnWeb2->setObjectName("btnWeb2");
  webRow->addWidget(btnWeb1);
  webRow->addWidget(btnWeb2);
  webRow->addStretch();
  column->addLayout(webRow);

  // Both signals are needed: moving by keyboard changes the row without a click, and a click on
  // the current row changes no row. Running the handler twice does no harm, as it only reads the
  // list's state.
  connect(ListBox1, &QListWidget::itemClicked, this, [this] { ListBox1Click(); });
  connect(ListBox1, &QListWidget::currentRowChanged, this, [this] { ListBox1Click(); });
  connect(btnDownload, &QPushButton::clicked, this, [this] { btnDownloadClick(); });
  connect(btnPause, &QPushButton::clicked, this, [this] { btnPauseClick(); });
  connect(btnCancel, &QPushButton::clicked, this, [this] { btnCancelClick(); });
  connect(btnWeb1, &QPushButton::clicked, this, [this] { btnWeb1Click(); });
  connect(btnWeb2, &QPushButton::clicked, this, [this] { btnWeb2Click(); });
  RetranslateUi();
  // Starts from the empty state through the same path as later offers: no selection, web buttons
  // disabled, the notice visible.
  SetOffers({});
}

// The abort flag is set before the pause event, so that a worker held in Pause.Wait wakes and sees
// it. The join comes before the stream is closed and the folder removed, because the worker writes
// there until it ends.
TFrameSFVXFiles::~TFrameSFVXFiles() {
  AbortDownload = true;
  Pause.Set();
  if (transfer_.joinable()) transfer_.join();
  FDownloadStream.reset();
  RemoveTemporary();
}

// The selection is dropped because a row number means nothing in the new list. A transfer already
// running is not affected: it is checked against the copy in offer_.
void TFrameSFVXFiles::SetOffers(TSFVXOffers offers) {
  offers_ = std::move(offers);
  ListBox1->clear();
  for (const TSFAllData& d : offers_.Files) ListBox1->addItem(QString::fromStdString(d.name));
  selectedFile = -1;
  btnDownload->setEnabled(false);
  ShowWhyNothingIsOffered();
  for (auto [button, address] : {std::pair{btnWeb1, &offers_.Web1}, std::pair{btnWeb2, &offers_.Web2}}) {
    // Shows just the host of the address, without its path. An empty address gives an empty text
    // and a disabled button.
    button->setText(QUrl(QString::fromStdString(*address)).host());
    button->setEnabled(!address->empty());
  }
}

// The row is -1 when nothing is selected. During a download the row is still noted, so the button
// gets its right state when the run ends.
void TFrameSFVXFiles::ListBox1Click() {
  selectedFile = ListBox1->currentRow();
  btnDownload->setEnabled(selectedFile >= 0 && !Downloading);
}

void TFrameSFVXFiles::btnDownloadClick() {
  if (selectedFile < 0 || selectedFile >= static_cast<int>(offers_.Files.size()) || Downloading) return;
  if (host_.SomethingPlays()) {
    //% "You must stop playback at first"
    ShowInfoBox(qtTrId("TFrameSFVXFiles.MustStop").toStdString(), false);
    return;
  }
  // A copy, so that the bytes are later checked against the offer that was chosen even if
  // SetOffers replaces the list meanwhile.
  offer_ = offers_.Files[static_cast<size_t>(selectedFile)];
  LFileName = offer_.FileName;
  GUID = offer_.GUID;
  // Makes InstallDownload unpack the file and hand it the old uses; without it the file is only
  // added to the lists.
  Extract = true;
  Download("");
}

// With an empty link, LFileName, offer_ and GUID must already be set, and the URL is built from
// the offers' base. With a link, all three are found from the file name in it. Returns as soon as
// the worker is started; the result arrives in DoEndDownload.
void TFrameSFVXFiles::Download(const std::string& link) {
  if (Downloading) return;  // one at a time
  // Running from here on: the HEAD request processes events, and a click meanwhile must not
  // start a second download. Every way out before the transfer ends the run.
  Downloading = true;
  btnDownload->setEnabled(false);
  bool transferStarted = false;
  // Takes back the busy state on each early return. Once the worker runs, transferStarted leaves
  // that to DoEndDownload.
  const auto notStarted = qScopeGuard([&] {
    if (transferStarted) return;
    Downloading = false;
    btnDownload->setEnabled(selectedFile >= 0);
  });
  // A cancel of the previous run must not end this one.
  AbortDownload = false;
  if (!http_) http_ = CreateHttpsTransport();
  if (!link.empty()) {
    // A link is taken only for an offered file: its offer says what the bytes must be.
    URL = HttpsOrEmpty(link);
    LFileName = SFVXFileName(QUrl(QString::fromStdString(link)).fileName().toStdString());
    auto it = std::find_if(offers_.Files.begin(), offers_.Files.end(),
                           [&](const TSFAllData& d) { return !LFileName.empty() && d.FileName == LFileName; });
    if (URL.empty() || it == offers_.Files.end()) {
      DebugOut("Not downloaded, no https link to an offered file: " + link);
      ShowDownloadError();
      return;
    }
    offer_ = *it;
    GUID = offer_.GUID;
  } else {
    LFileName = SFVXFileName(LFileName);
    if (offers_.Base.empty() || LFileName.empty()) {
      DebugOut("Not downloaded: no https download server or no file name");
      ShowDownloadError();
      return;
    }
    URL = SFVXDownloadUrl(offers_.Base, LFileName);
  }
  // From here on the member holds the full target path, no longer the bare name. DataPath is
  // joined without a separator, so it has to end with one.
  LFileName = DataPath + LFileName;

  THttpRequest head;
  head.Url = URL;
  head.TotalTimeoutSec = kHeadTimeoutSec;
  // A reference of its own keeps the transport alive during the pumped call; the worker gets
  // another copy for the transfer.
  std::shared_ptr<IHttpTransport> http = http_;
  const THttpReply reply = RunWhilePumping([&] { return http->Head(head); });
  DebugOutFmt("HEAD %s: %ld %s", URL.c_str(), reply.Status, reply.StatusText.c_str());
  if (AbortDownload) return;  // the window closed meanwhile
  switch (JudgeHeadReply(reply, offer_.Size)) {
    case THeadVerdict::NotFound:
      //% "File not found"
      ShowInfoBox(qtTrId("TFrameSFVXFiles.FileNotFound").toStdString(), false);
      return;
    case THeadVerdict::Failed:
      ShowDownloadError();
      return;
    case THeadVerdict::Download:
      break;
  }
  // The length the server states serves the progress display; the cap on the bytes received is the
  // size in the offer.
  const int64_t length = reply.ContentLength;
  DebugOutFmt("Head response: %ld - %s, size=%lld", reply.Status, reply.StatusText.c_str(), static_cast<long long>(length));

  // The bytes go to a private folder beside the target, named as the target, until they are checked.
  std::string folder = DataPath + ".sfvx-download-XXXXXX";
  // mkdtemp replaces the X's in the string itself and creates the folder for this user alone.
  // Lying beside the target, it lets InstallDownload put the file in place by a rename.
  if (::mkdtemp(folder.data()) == nullptr) {
    DebugOut("No temporary folder in " + DataPath);
    ShowDownloadError();
    return;
  }
  tmpFolder_ = folder;
  tmpFile = folder + "/" + FileNameOnly(LFileName);
  // The "x" makes the open fail if the file already exists, so nothing present is overwritten.
  FDownloadStream.reset(std::fopen(tmpFile.c_str(), "wbx"));
  if (!FDownloadStream) {
    // No worker was started, so DoEndDownload won't run and the folder must go here.
    RemoveTemporary();
    ShowDownloadError();
    return;
  }
  // Each block goes to the file as it arrives: a held transfer has written all it was handed.
  std::setvbuf(FDownloadStream.get(), nullptr, _IONBF, 0);
  host_.ShowDownloadPopup();
  host_.SetDownloadProgress(0, length);
  DebugOutFmt("Downloading: %s (%lld bytes) to %s", URL.c_str(), static_cast<long long>(length), LFileName.c_str());
  // Set means run, reset means hold. It has to be set before the worker starts, or the first block
  // would wait after a run that ended paused.
  Pause.Set();
  btnDownload->setEnabled(false);
  btnPause->setEnabled(true);
  btnCancel->setEnabled(true);
  THttpRequest get;
  get.Url = URL;
  get.MaxBytes = offer_.Size;
  get.LowSpeedSec = kLowSpeedSec;
  // Points into this frame, which therefore has to outlive the transfer; the destructor's join
  // sees to that.
  get.Cancel = &AbortDownload;
  transfer_ = std::thread([this, http, get, length] { RunTransfer(http, get, length); });
  transferStarted = true;
}

// Runs on the worker thread. It works on its own copies of the request and transport and touches
// no widget; progress and the end go to the GUI thread as posted calls.
void TFrameSFVXFiles::RunTransfer(std::shared_ptr<IHttpTransport> http, THttpRequest request, int64_t length) {
  TTransferEnd end;
  try {
    end.Reply = http->Get(request, [&](const char* data, size_t n) {
      // Counted before the abort check and the write, so the total includes a block that was then
      // refused or not fully written.
      end.Received += n;
      bool abort = false;
      ReceiveDataEvent(length, static_cast<int64_t>(end.Received), abort);
      if (abort) return false;
      if (std::fwrite(data, 1, n, FDownloadStream.get()) != n) {
        end.WriteFailed = true;
        return false;
      }
      return true;
    });
  } catch (...) {
    // The exception has to be caught here: leaving a thread function, it would terminate the
    // program.
    end.Reply = {};
    DebugOut("The download ended by an exception");
    ReportThreadException(std::current_exception(), "download");
  }
  // Posted after an exception too, since once a transfer runs only DoEndDownload clears
  // Downloading and resets the buttons.
  PostToGui(this, [this, end] { DoEndDownload(end); });
}

// Called on the worker for each block. Waiting in here is what pauses the download: the
// transport's callback does not return until the event is set.
void TFrameSFVXFiles::ReceiveDataEvent(int64_t contentLength, int64_t readCount, bool& abort) {
  PostToGui(this, [this, contentLength, readCount] { host_.SetDownloadProgress(readCount, contentLength); });
  abort = AbortDownload.load();
  Pause.Wait();
  // A cancel while paused ends the transfer here rather than one block later.
  abort = abort || AbortDownload.load();
}

// setChecked emits no clicked signal, so btnPauseClick does not run and the text has to be reset
// by hand. Downloading is already false when this is called, so the download button may be enabled
// again.
void TFrameSFVXFiles::EndTransferControls() {
  btnPause->setChecked(false);
  btnPause->setText(StPause());
  btnPause->setEnabled(false);
  btnCancel->setEnabled(false);
  btnDownload->setEnabled(selectedFile >= 0);
}

// Can be called at any stage, also twice: an empty folder name means there is nothing to remove.
// Errors are ignored through the error code.
void TFrameSFVXFiles::RemoveTemporary() {
  std::error_code ec;
  if (!tmpFolder_.empty()) fs::remove_all(tmpFolder_, ec);
  tmpFolder_.clear();
  tmpFile.clear();
}

void TFrameSFVXFiles::DoEndDownload(TTransferEnd end) {
  // The posted call was the worker's last act, so the join is short. It must come before the
  // stream is closed.
  if (transfer_.joinable()) transfer_.join();
  Downloading = false;
  EndTransferControls();
  // The stream is released first so that its owner does not close it a second time. A failed close
  // counts as a failed write.
  const bool closed = FDownloadStream && std::fclose(FDownloadStream.release()) == 0;
  DebugOutFmt("GET %s: %ld, %llu bytes", URL.c_str(), end.Reply.Status, static_cast<unsigned long long>(end.Received));
  // Looked at before the result: a cancel discards even a file that has arrived completely.
  if (AbortDownload) {
    RemoveTemporary();
    host_.HideDownloadPopup();
    return;
  }
  std::string why;
  if (end.WriteFailed || !closed) {
    why = "the file could not be written";
  } else if (DownloadMatchesOffer(end.Reply, end.Received, tmpFile, offer_, why)) {
    // The cache folder of the probe is the temporary one: it opens no cache of an installed copy.
    TSf2Riff probe(tmpFile, tmpFolder_);
    if (!probe.IsVXFile || !probe.IsLoaded() || !SameGuid(probe.GUID, GUID))
      why = "no packed SoundFont with samples and the GUID " + GUID;
  }
  // An empty reason means every check passed. The probe has gone out of scope by now, so nothing
  // of it still uses the folder about to be removed.
  if (!why.empty()) {
    DebugOut("Downloaded " + URL + " not installed: " + why);
    RemoveTemporary();
    host_.HideDownloadPopup();
    ShowDownloadError();
    return;
  }
  InstallDownload();
}

// Example: an installed x.sfvx becomes x.sfvx-bak, then the download becomes x.sfvx. If the second
// rename fails, x.sfvx-bak gets its name back and false is returned before any use was touched.
bool TFrameSFVXFiles::InstallDownload() {
  TSoundFontSet& fonts = engine_.SoundFonts;
  // The new copy takes the name first (the old one waits under "-bak"), so that a failure leaves
  // the old copy and its uses as they were.
  const std::string bak = LFileName + "-bak";
  std::error_code ec;
  // A backup left by an earlier run would be in the way; that there is none is no error.
  fs::remove(bak, ec);
  const bool hadOld = IsExistingFile(LFileName);
  // Without an old copy this step counts as done. Otherwise the comma expression renames first and
  // then yields whether that succeeded.
  bool moved = !hadOld || (fs::rename(LFileName, bak, ec), !ec);
  if (moved) {
    fs::rename(tmpFile, LFileName, ec);
    moved = !ec;
    if (!moved && hadOld) fs::rename(bak, LFileName, ec);
  }
  // Only after the rename, which took the file out of the folder; on failure the download is
  // deleted with it.
  RemoveTemporary();
  if (!moved) {
    host_.HideDownloadPopup();
    //% "Could not install the new file"
    ShowInfoBox(qtTrId("TFrameSFVXFiles.CouldNotInstall").toStdString(), true);
    return false;
  }
  // No question is asked, as the user has just chosen to install. It has to run before the new
  // copy is extracted, because it deletes the cache file of this GUID, and it records the uses
  // that ReassignInstalledSoundFont restores.
  Uninstall(GUID, false);
  // An old copy that no replacement could take over is still in its entry: it goes once the
  // new copy has taken its place.
  TSf2Riff* older = fonts.SF2Files.Held(fonts.SF2Files.Find(LFileName));
  host_.HideDownloadPopup();
  if (Extract) {
    // Held in a member because ReassignInstalledSoundFont reads it there, and as a reference so
    // that the new SoundFont lives until its uses are set.
    newsf = fonts.Ref(host_.ExtractSFVXFile(LFileName));
    if (newsf != nullptr && newsf->IsLoaded()) ReassignInstalledSoundFont();
  } else {
    if (older != nullptr) fonts.RetirePath(LFileName);
    host_.AddFileToLists(LFileName);
  }
  // The comparison keeps the new SoundFont from being retired when the extraction returned the
  // very object that was in the entry.
  if (older != nullptr && older != newsf.get()) host_.RetireSoundFont(older);
  newsf.reset();
  fs::remove(bak, ec);
  return true;
}

// Relies on selDef, selAlt and selChls as the last Uninstall left them. Just the uses noted there
// go to the new SoundFont; the rest keep what they have.
void TFrameSFVXFiles::ReassignInstalledSoundFont() {
  TSf2Riff* sf = newsf.get();
  if (sf == nullptr) return;
  if (selDef) host_.ChangeDefSF2(sf, false);
  if (selAlt) engine_.SoundFonts.AltGMRiff = sf;
  for (int ch = 0; ch < 16; ++ch)
    if (selChls[static_cast<size_t>(ch)]) host_.ChangeChnlSF2(sf, ch);
  host_.ManageSoundFonts();
}

// Takes the SoundFont out of its uses, retires it where none is left and deletes its cache file.
// Returns false only when the user answers "No".
bool TFrameSFVXFiles::Uninstall(const std::string& guidIn, bool askIf) {
  TSoundFontSet& fonts = engine_.SoundFonts;
  // Accepts the GUID with or without braces: "ab12" becomes "{ab12}", and "{ab12}" stays as it is.
  const std::string guid = !guidIn.empty() && guidIn.front() == '{' ? guidIn : "{" + guidIn + "}";
  // The SoundFonts of this GUID, in the order they are met.
  std::vector<TSf2Riff*> met;
  // Skips null and repeated pointers, so each SoundFont is retired at most once below. The order
  // counts too: the first one met supplies the name in the question and the cache file.
  auto meet = [&](TSf2Riff* sf) {
    if (SameGuidAs(sf, guid) && std::find(met.begin(), met.end(), sf) == met.end()) met.push_back(sf);
  };
  meet(fonts.DefaultSF2Riff.load());
  meet(fonts.AltGMRiff.load());
  if (MidiIO)
    for (const auto& progs : MidiIO->ChnlProgs)
      for (const TArrProg& e : progs)
        if (const RPresetDataPtr p = e.P.load()) meet(p->Sf2);
  for (int i = 0; i < fonts.SF2Files.Count(); ++i) meet(fonts.SF2Files.Held(fonts.SF2Files.Entry(i)));
  for (int ch = 0; ch < 16; ++ch) {
    meet(fonts.ChnlSF2[static_cast<size_t>(ch)].load());
    if (const RPresetDataPtr p = fonts.ChnlPresets[static_cast<size_t>(ch)].load()) meet(p->Sf2);
  }
  // When no SoundFont of this GUID is held anywhere, the path is worked out from the GUID, so the
  // cache file can still be deleted.
  const std::string cache = met.empty() ? CacheFileForGuid(SoundFontCacheFolder(), guid) : met.front()->CacheFile;

  // Asked before anything changes: "No" leaves every use as it is.
  if (askIf && IsExistingFile(cache)) {
    const std::string name = met.empty() ? guid : FileNameOnly(met.front()->FileName);
    //% "The SoundFont %s has been installed by Sonavell. Do you want to completely uninstall and delete all data?"
    const QString question = FormatS(qtTrId("msgUninstall"), QString::fromStdString(name));
    if (ShowYesNo(question.toStdString()) != DialogResult::Yes) return false;
  }

  TSf2Riff* replacement = host_.ReplacementSoundFont(guid);
  // Read before the change, since afterwards the default is no longer the old SoundFont and the
  // use could not be recognised.
  selDef = SameGuidAs(fonts.DefaultSF2Riff.load(), guid);
  if (selDef) host_.ChangeDefSF2(replacement, false);
  selAlt = SameGuidAs(fonts.AltGMRiff.load(), guid);
  // Without a replacement the alternative stays, which then also keeps the SoundFont from being
  // retired below.
  if (selAlt && replacement != nullptr) fonts.AltGMRiff = replacement;
  for (int ch = 0; ch < 16; ++ch) {
    // Decided by the presets of the channel's program changes in the song, not by its ChnlSF2
    // entry: one program using the SoundFont is enough. With no song loaded it stays false.
    bool& sel = selChls[static_cast<size_t>(ch)];
    sel = false;
    if (MidiIO)
      for (const TArrProg& e : MidiIO->ChnlProgs[static_cast<size_t>(ch)]) {
        const RPresetDataPtr p = e.P.load();
        sel = sel || (p != nullptr && SameGuidAs(p->Sf2, guid));
      }
    if (sel) host_.ChangeChnlSF2(replacement, ch);
  }
  // Catches channels that still have the SoundFont though no program of the song uses it, and
  // channels that have none: both get the default, which has already been replaced above.
  for (int ch = 0; ch < 16; ++ch) {
    TSf2Riff* sf = fonts.ChnlSF2[static_cast<size_t>(ch)].load();
    if (sf == nullptr || SameGuidAs(sf, guid)) host_.ChangeChnlSF2(fonts.DefaultSF2Riff.load(), ch);
  }

  // Freed only when no default, alternative or channel SoundFont is it any more (without a
  // replacement the uses stay, and so does the SoundFont).
  for (TSf2Riff* sf : met) {
    bool used = fonts.DefaultSF2Riff.load() == sf || fonts.AltGMRiff.load() == sf;
    for (const auto& c : fonts.ChnlSF2) used = used || c.load() == sf;
    if (!used) host_.RetireSoundFont(sf);
  }
  std::error_code ec;
  if (!cache.empty()) fs::remove(cache, ec);
  return true;
}

void TFrameSFVXFiles::btnPauseClick() {
  // The button has already toggled when clicked arrives, so checked means the user has just asked
  // for a pause.
  if (btnPause->isChecked()) {
    btnPause->setText(StContinue());
    Pause.Reset();
  } else {
    btnPause->setText(StPause());
    Pause.Set();
  }
}

void TFrameSFVXFiles::btnCancelClick() {
  // Set before the worker is woken, so that it sees the cancel instead of writing the next block.
  // The cleanup is left to DoEndDownload, once the worker has ended.
  AbortDownload = true;
  if (btnPause->isChecked()) {
    Pause.Set();
    btnPause->setText(StPause());
    btnPause->setChecked(false);
  }
}

void TFrameSFVXFiles::AbortAndWait() {
  AbortDownload = true;
  if (!Downloading) return;
  Pause.Set();
  while (Downloading) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

void TFrameSFVXFiles::OpenShop(const std::string& address) {
  if (Offline || address.empty()) return;
  host_.OpenUrl(QUrl(QString::fromStdString(address)));
}

void TFrameSFVXFiles::btnWeb1Click() { OpenShop(offers_.Web1); }
void TFrameSFVXFiles::btnWeb2Click() { OpenShop(offers_.Web2); }

void TFrameSFVXFiles::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LanguageChange) RetranslateUi();
  QFrame::changeEvent(event);
}

void TFrameSFVXFiles::RetranslateUi() {
  //% "Download and install"
  btnDownload->setText(qtTrId("TFrameSFVXFiles.btnDownload"));
  // A language change during a pause must keep "Continue" on the button.
  btnPause->setText(btnPause->isChecked() ? StContinue() : StPause());
  //% "Cancel"
  btnCancel->setText(qtTrId("TFrameSFVXFiles.btnCancel"));
  //% "Visit this web site for more high quality SoundFonts:"
  laWeb->setText(qtTrId("TFrameSFVXFiles.laWeb"));
  laNotice->setText(QString::fromUtf8(TextForLanguage(kDiscountNotice)));
  // This text depends on Offline, so it is chosen again here rather than set with the others.
  ShowWhyNothingIsOffered();
}

void TFrameSFVXFiles::ShowWhyNothingIsOffered() {
  // Shown only while the list is empty; the text is set in either case.
  laNoOffers->setVisible(offers_.Files.empty());
  if (Offline)
    //% "No packed SoundFonts can be offered: the maker's site cannot be reached (no connection, or this build names no site)."
    laNoOffers->setText(qtTrId("TFrameSFVXFiles.NoOffersOffline"));
  else
    //% "No packed SoundFonts are offered: this build names no site to download them from."
    laNoOffers->setText(qtTrId("TFrameSFVXFiles.NoOffers"));
}

void TFrameSFVXFiles::DisableWebFunctions() {
  // Also stops the list, so no row can be picked to enable the download button again.
  for (QWidget* w : std::initializer_list<QWidget*>{btnWeb1, btnWeb2, ListBox1, btnDownload}) w->setEnabled(false);
  ShowWhyNothingIsOffered();
}

}  // namespace sv
