/*
 * Shows the SoundFont list by path and runs the manager's commands on it through the host.
 * FormShow refills the list whenever the dialog shows and after a removal, and UpdateRemoveButtons
 * derives from the current row which commands are open. The commands first ask RefusedWhileBusy,
 * except the select-all toggle, and those for a single entry take it from SelectedPath. An entry
 * is loaded by its path, and the answer is used only if its file name matches that path, because
 * the host may return the default SoundFont instead.
 */
#include "browser/soundfont_manager.h"

#include <QApplication>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <strings.h>

#include "common/debug_out.h"
#include "common/file_names.h"
#include "common/user_dialogs.h"
#include "platform/recycle.h"
#include "program/startup_soundfonts.h"
#include "soundfont/sample_cache.h"
#include "soundfont/soundfont_list.h"

namespace sv {
namespace {

// The texts the handlers show, reloaded at every language change.
QString strFileIsInUse, strExtExists, strSTDSf2;

// Letter case is ignored but the paths are not cleaned: "/a/X.sf2" equals "/a/x.sf2", while
// "/a//x.sf2" does not.
bool SamePath(const std::string& a, const std::string& b) { return strcasecmp(a.c_str(), b.c_str()) == 0; }

// An empty result means that no alternative is set; ShowAlternative then puts its placeholder in
// the title.
QString AlternativeName(const TSoundFontSet& set) {
  const TSf2Riff* alt = set.AltGMRiff.load();
  return alt != nullptr ? QString::fromStdString(FileNameOnly(alt->FileName)) : QString();
}

}  // namespace

// The texts are shared by the whole source file, so this has to run before ShowAlternative builds
// a title from strSTDSf2.
void TfRemoveSF2::UpdateStrings() {
  //% "File is in use and cannot be reinstalled now."
  strFileIsInUse = qtTrId("strFileIsInUse");
  //% "The extracted file exists. Overwrite?"
  strExtExists = qtTrId("strExtExists");
  //% "Alternative Default GM SoundFont:"
  strSTDSf2 = qtTrId("strSTDSf2");
}

TfRemoveSF2::TfRemoveSF2(ISoundFontHost& main, QWidget* parent) : QDialog(parent), main_(main), engine_(main.Engine()) {
  setObjectName("TfRemoveSF2");
  setModal(true);
  auto* layout = new QVBoxLayout(this);
  auto* top = new QHBoxLayout();
  lbSoundFonts = new QListWidget(this);
  lbSoundFonts->setObjectName("lbSoundFonts");
  // With extended selection the current row can be unselected, or be one of several selected rows;
  // SelectedPath allows for both.
  lbSoundFonts->setSelectionMode(QAbstractItemView::ExtendedSelection);
  lbSoundFonts->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  top->addWidget(lbSoundFonts, 1);
  auto* buttons = new QVBoxLayout();
  // Buttons join the column in the order of these calls, so the stretch added before btnClose
  // pushes it to the bottom. Auto-default is off so that Enter does not press one of them.
  auto button = [this, buttons](const char* name) {
    auto* b = new QPushButton(this);
    b->setObjectName(name);
    b->setAutoDefault(false);
    buttons->addWidget(b);
    return b;
  };
  btnRemove = button("btnRemove");
  btnReinstall = button("btnReinstall");
  btnUninstall = button("btnUninstall");
  btnAll = button("btnAll");
  buttons->addStretch(1);
  btnClose = button("btnClose");
  top->addLayout(buttons);
  layout->addLayout(top, 1);
  gbSTDSF2 = new QGroupBox(this);
  gbSTDSF2->setObjectName("gbSTDSF2");
  auto* gb = new QHBoxLayout(gbSTDSF2);
  laStandard = new QLabel(gbSTDSF2);
  laStandard->setObjectName("laStandard");
  laStandard->setWordWrap(true);
  gb->addWidget(laStandard, 1);
  btnStandard = new QPushButton(gbSTDSF2);
  btnStandard->setObjectName("btnStandard");
  btnStandard->setAutoDefault(false);
  gb->addWidget(btnStandard);
  layout->addWidget(gbSTDSF2);
  resize(620, 340);

  connect(lbSoundFonts, &QListWidget::itemSelectionChanged, this, [this] { UpdateRemoveButtons(); });
  connect(lbSoundFonts, &QListWidget::itemDoubleClicked, this, [this] { lbSoundFontsDblClick(); });
  connect(btnRemove, &QPushButton::clicked, this, [this] { btnRemoveClick(); });
  connect(btnReinstall, &QPushButton::clicked, this, [this] { btnReinstallClick(); });
  connect(btnUninstall, &QPushButton::clicked, this, [this] { btnUninstallClick(); });
  connect(btnAll, &QPushButton::clicked, this, [this] { btnAllClick(); });
  connect(btnStandard, &QPushButton::clicked, this, [this] { btnStandardClick(); });
  // A dialog closes on Esc by itself.
  connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
  // Comes last because it sets texts on the widgets created above and reads engine_ for the group
  // box title.
  RetranslateUi();
}

void TfRemoveSF2::RetranslateUi() {
  UpdateStrings();
  //% "Remove SoundFont from list"
  setWindowTitle(qtTrId("TfRemoveSF2.Caption"));
  //% "Double-click to set as default"
  lbSoundFonts->setToolTip(qtTrId("TfRemoveSF2.lbSoundFonts.Hint"));
  //% "Remove from list"
  btnRemove->setText(qtTrId("TfRemoveSF2.btnRemove"));
  //% "Reinstall"
  btnReinstall->setText(qtTrId("TfRemoveSF2.btnReinstall"));
  //% "Extract and install"
  btnReinstall->setToolTip(qtTrId("TfRemoveSF2.btnReinstall.Hint"));
  //% "Uninstall"
  btnUninstall->setText(qtTrId("TfRemoveSF2.btnUninstall"));
  //% "(Un)Select All"
  btnAll->setText(qtTrId("TfRemoveSF2.btnAll"));
  //% "Close (ESC)"
  btnClose->setText(qtTrId("TfRemoveSF2.btnClose"));
  //% "Must be a complete GM SoundFont"
  gbSTDSF2->setToolTip(qtTrId("TfRemoveSF2.gbSTDSF2.Hint"));
  //% "Use selected"
  btnStandard->setText(qtTrId("TfRemoveSF2.btnStandard"));
  //% "Set the selected SoundFont to an alternative default GM (to look for missing Presets)"
  laStandard->setText(qtTrId("TfRemoveSF2.laStandard"));
  ShowAlternative("<NONE>");
}

void TfRemoveSF2::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LanguageChange) RetranslateUi();
  QDialog::changeEvent(event);
}

void TfRemoveSF2::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FormShow();
}

void TfRemoveSF2::hideEvent(QHideEvent* event) {
  // Entries whose file went away meanwhile leave the list (not when the desktop hides the window).
  if (!event->spontaneous()) main_.PruneSoundFontList();
  QDialog::hideEvent(event);
}

void TfRemoveSF2::ShowAlternative(const QString& none) {
  const QString name = AlternativeName(engine_.SoundFonts);
  gbSTDSF2->setTitle(strSTDSf2 + " " + (name.isEmpty() ? none : name));
}

// RefreshStandardGM may drop or open a SoundFont, so it runs before the buttons and the title are
// worked out. AllSelected is reset because only the first row is selected after a refill.
void TfRemoveSF2::FormShow() {
  lbSoundFonts->clear();
  const QFontMetrics metrics(lbSoundFonts->font());
  for (const std::string& path : engine_.SoundFonts.SF2Files.Paths()) {
    auto* item = new QListWidgetItem(QString::fromStdString(path), lbSoundFonts);
    // The explicit width lets a long path scroll sideways: a text of 300 pixels gets a row of 320.
    item->setSizeHint(QSize(metrics.horizontalAdvance(item->text()) + 20, metrics.height() + 4));
  }
  if (lbSoundFonts->count() > 0) lbSoundFonts->setCurrentRow(0);
  main_.RefreshStandardGM();
  UpdateRemoveButtons();
  AllSelected = false;
  ShowAlternative("<NONE>");
}

// The item's text is the full path, so it serves as the key for the list lookups. With several
// rows selected, only the current one counts here.
std::string TfRemoveSF2::SelectedPath() const {
  const QListWidgetItem* item = lbSoundFonts->currentItem();
  return item != nullptr && item->isSelected() ? item->text().toStdString() : std::string();
}

// Everything is switched off first, so each early return leaves the commands disabled. For the
// default entry btnRemove stays off, and btnReinstall and btnUninstall with it; a packed entry
// that is not the default gets all three.
void TfRemoveSF2::UpdateRemoveButtons() {
  for (QPushButton* b : {btnRemove, btnReinstall, btnUninstall, btnAll, btnStandard}) b->setEnabled(false);
  if (lbSoundFonts->count() == 0 || main_.SoundFontWork() != TSoundFontWork::None) return;
  ShowAlternative("<NONE>");
  const std::string path = SelectedPath();
  if (path.empty()) return;
  const TSf2Riff* alt = engine_.SoundFonts.AltGMRiff.load();
  btnStandard->setEnabled(alt == nullptr || !SamePath(alt->FileName, path));
  btnAll->setEnabled(true);
  btnRemove->setEnabled(!SamePath(path, engine_.SoundFonts.DefaultSf2File));
  // Reads the state btnRemove was given just above, so the order of these lines matters.
  btnReinstall->setEnabled(IsPackedSoundFontName(path) && btnRemove->isEnabled());
  btnUninstall->setEnabled(btnReinstall->isEnabled());
}

// The flag records what the last click did, not what is selected now. Deselecting keeps row 0
// selected, because without a selected current row UpdateRemoveButtons would disable this button
// too.
void TfRemoveSF2::btnAllClick() {
  if (AllSelected) {
    lbSoundFonts->clearSelection();
    lbSoundFonts->setCurrentRow(0);
  } else {
    lbSoundFonts->selectAll();
  }
  AllSelected = !AllSelected;
}

// Commands call this before they change anything, so a refusal leaves the list and the SoundFonts
// as they were.
bool RefusedWhileSoundFontWorkRuns(const ISoundFontHost& host) {
  switch (host.SoundFontWork()) {
    case TSoundFontWork::None:
      return false;
    case TSoundFontWork::CacheBuild:
      //% "Audio samples are being expanded from a ViXpacked SoundFont. Please try again when that is done."
      ShowInfoBox(qtTrId("strSamplesBeingExpanded").toStdString(), false);
      return true;
    case TSoundFontWork::Download:
      //% "A ViXpacked SoundFont is being downloaded. Please try again when the download is done."
      ShowInfoBox(qtTrId("strSFVXBeingDownloaded").toStdString(), false);
      return true;
  }
  // A value outside the enumerators counts as busy.
  return true;
}

bool TfRemoveSF2::RefusedWhileBusy() { return RefusedWhileSoundFontWorkRuns(main_); }

void TfRemoveSF2::BuildCache(TSf2Riff* sf) {
  // The build processes events: the list and the commands wait for its end.
  lbSoundFonts->setEnabled(false);
  for (QPushButton* b : {btnRemove, btnReinstall, btnUninstall, btnAll, btnStandard}) b->setEnabled(false);
  main_.ExtractSFVX(sf);
  lbSoundFonts->setEnabled(true);
  UpdateRemoveButtons();
}

void TfRemoveSF2::btnRemoveClick() {
  TSoundFontSet& fonts = engine_.SoundFonts;
  if (RefusedWhileBusy()) return;
  // The paths are copied before events are processed and the list is refilled, so the loop does
  // not depend on the list items.
  std::vector<std::string> paths;
  for (int i = 0; i < lbSoundFonts->count(); ++i)
    if (lbSoundFonts->item(i)->isSelected()) paths.push_back(lbSoundFonts->item(i)->text().toStdString());
  const QString text = btnRemove->text();
  btnClose->setEnabled(false);
  btnRemove->setEnabled(false);
  lbSoundFonts->setEnabled(false);
  //% "Wait..."
  btnRemove->setText(qtTrId("TfRemoveSF2.Wait"));
  // Lets the "Wait..." text and the disabled controls be painted before the loop occupies the
  // thread.
  QApplication::processEvents();
  for (const std::string& path : paths) {
    // btnRemove is enabled by the current row alone, so a selection of several rows can still
    // include the default; it is skipped here.
    if (SamePath(path, fonts.DefaultSf2File)) continue;
    // The alternative is replaced before its entry is removed, so AltGMRiff does not go on naming
    // a SoundFont that left the list. The standard GM takes over, unless it is missing or is the
    // very file being removed; then the default does, which this loop does not remove.
    if (const TSf2Riff* alt = fonts.AltGMRiff.load(); alt != nullptr && SamePath(alt->FileName, path)) {
      TSf2Riff* standard = fonts.StdGMRiff.load();
      fonts.AltGMRiff =
          standard != nullptr && !SamePath(standard->FileName, path) ? standard : fonts.DefaultSF2Riff.load();
      ShowAlternative("UNDEF");
    }
    main_.RemoveListedSoundFont(path);
  }
  btnClose->setEnabled(true);
  btnRemove->setText(text);
  lbSoundFonts->setEnabled(true);
  // The rebuilt list also decides whether btnRemove is enabled again, which is why it is not
  // enabled above.
  FormShow();
}

void TfRemoveSF2::btnReinstallClick() {
  if (RefusedWhileBusy()) return;
  const std::string path = SelectedPath();
  if (path.empty() || !IsPackedSoundFontName(path)) return;
  TSf2Riff* sf = main_.LoadListedSoundFont(engine_.SoundFonts.SF2Files.Find(path));
  // For a file without samples the host answers the default SoundFont; the comparison keeps the
  // steps below from recycling the default's cache.
  if (sf == nullptr || !SamePath(sf->FileName, path)) return;
  if (!sf->CacheFile.empty() && IsExistingFile(sf->CacheFile)) {
    if (ShowYesNo(strExtExists.toStdString()) != DialogResult::Yes) return;
    // The cache is closed before its file is moved, and reopened below when the move fails.
    sf->CloseCache();
    if (!RecycleFile(sf->CacheFile)) {
      // The cache stays where it was: the SoundFont plays on from it.
      sf->ReopenCache();
      ShowInfoBox(strFileIsInUse.toStdString(), false);
    }
  }
  // The build is not forced: a recycled cache is missing and gets built, while one that stayed is
  // rebuilt only if it is older than its SoundFont.
  BuildCache(sf);
}

void TfRemoveSF2::btnUninstallClick() {
  if (RefusedWhileBusy()) return;
  const std::string path = SelectedPath();
  if (path.empty() || !IsPackedSoundFontName(path)) return;
  if (SamePath(path, engine_.SoundFonts.DefaultSf2File)) {
    //% "You cannot uninstall the Default SoundFont"
    ShowInfoBox(qtTrId("TfRemoveSF2.NoUninstallDefault").toStdString(), false);
    return;
  }
  // When the host reports that nothing was uninstalled, the file, the stored paths and the row all
  // stay.
  if (!main_.SFVXUninstall(TSf2Riff::GetGUID(path), true)) return;
  // A file that cannot be recycled is only logged; its row is removed all the same.
  if (IsExistingFile(path) && !RecycleFile(path)) DebugOut("The uninstalled file stays: " + path);
  std::erase_if(engine_.SoundFonts.ExternalSoundFonts, [&](const std::string& e) { return SamePath(e, path); });
  const int row = lbSoundFonts->currentRow();
  // takeItem hands the item over to the caller, hence the delete. The row above becomes current:
  // after row 3 it is row 2, after row 0 the new row 0.
  delete lbSoundFonts->takeItem(row);
  if (lbSoundFonts->count() > 0) lbSoundFonts->setCurrentRow(std::max(0, row - 1));
  UpdateRemoveButtons();
}

void TfRemoveSF2::btnStandardClick() {
  if (RefusedWhileBusy()) return;
  const std::string path = SelectedPath();
  if (path.empty()) return;
  TSf2Riff* sf = main_.LoadListedSoundFont(engine_.SoundFonts.SF2Files.Find(path));
  // A file without samples answers the default: it is no SoundFont of its own.
  if (sf != nullptr && SamePath(sf->FileName, path) && sf->IsGM()) {
    engine_.SoundFonts.AltGMRiff = sf;
    ShowAlternative("<NONE>");
    // The selected entry is now the alternative, so this switches btnStandard off.
    UpdateRemoveButtons();
    return;
  }
  //% "File is not GM type"
  ShowInfoBox(qtTrId("strNotGMFile").toStdString(), false);
}

void TfRemoveSF2::lbSoundFontsDblClick() {
  TSoundFontSet& fonts = engine_.SoundFonts;
  if (RefusedWhileBusy()) return;
  const std::string path = SelectedPath();
  if (path.empty() || SamePath(path, fonts.DefaultSf2File)) return;
  TSf2Riff* sf = main_.LoadListedSoundFont(fonts.SF2Files.Find(path));
  if (sf == nullptr || !SamePath(sf->FileName, path)) return;
  // The pointer is not dereferenced after the build until the list confirms that it still holds
  // this SoundFont under the path.
  BuildCache(sf);
  // The SoundFont may have gone while the build processed events.
  if (fonts.SF2Files.Held(fonts.SF2Files.Find(path)) != sf) return;
  main_.ChangeDefSF2(sf, true);
  UpdateRemoveButtons();
}

}  // namespace sv
