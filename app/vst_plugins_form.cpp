/*
 * Keeps the user's plug-in folders and the effects found in them, and opens a chosen effect for
 * the effects panel that asked. FormCreate fills both lists from the settings; done writes them
 * back when Changed is set. effects and the rows of lbVSTPlugins match index for index, so both
 * must be changed together. A scan probes files on a pool thread and sends what it finds to the
 * GUI thread, where ScanFound lists it. Changes to the lists emit policyChanged, after which
 * LoadPolicy gives the new state. PrepareForBus must name the panel before an effect can be added
 * to it.
 */
#include "app/vst_plugins_form.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>
#include <filesystem>

#include "app/effects_frame.h"
#include "app/select_folder_dlg.h"
#include "common/debug_out.h"
#include "common/ini_file.h"
#include "common/user_dialogs.h"
#include "platform/folders.h"
#include "program/program_texts.h"
#include "program/queued_call.h"
#include "program/settings_store.h"
#include "synth/engine.h"
#include "synth/vst/plugin_probe.h"
#include "synth/vst/vst_host.h"

namespace sv {
namespace fs = std::filesystem;
namespace {

// Paths compare after links and "." or ".." parts are resolved.
fs::path Canonical(const std::string& path) {
  std::error_code ec;
  // The path need not exist, and the error_code form reports a failure without throwing a
  // filesystem_error.
  return fs::weakly_canonical(path, ec);
}

bool SamePath(const std::string& a, const std::string& b) { return Canonical(a) == Canonical(b); }

std::vector<std::string> ReadList(const TIniFile& ini, const char* section) {
  std::vector<std::string> items;
  // A negative Count is read as 0, and an empty or missing entry is left out: Count 3 with keys 0
  // and 2 gives two items.
  const int count = std::max(ini.ReadInteger(section, "Count", 0), 0);
  for (int i = 0; i < count; ++i) {
    const std::string item = ini.ReadString(section, std::to_string(i), "");
    if (!item.empty()) items.push_back(item);
  }
  return items;
}

void WriteList(TIniFile& ini, const char* section, const QListWidget* list) {
  // Without this, a list that shrank from 5 to 3 entries would leave keys 3 and 4 behind in the
  // section.
  ini.EraseSection(section);
  ini.WriteInteger(section, "Count", list->count());
  for (int i = 0; i < list->count(); ++i) ini.WriteString(section, std::to_string(i), list->item(i)->text().toStdString());
}

// Runs f on the GUI thread later, when the dialog still exists.
template <class F>
void Post(const QPointer<TfVSTPluginsForm>& dialog, F f) {
  // qApp is the target, so the worker needs no live dialog. The QPointer is tested on the GUI
  // thread, where the dialog is also destroyed, so it cannot go between the test and f.
  PostToGui(qApp, [dialog, f = std::move(f)] {
    if (dialog) f(*dialog);
  });
}

}  // namespace

// The member hides the function of the same name inside the class, hence the sv:: in front of the
// call.
TfVSTPluginsForm::TfVSTPluginsForm(TEngine& engine, TOpenDialog openDialog, QWidget* parent)
    : QDialog(parent), VSTPluginsPath(sv::VSTPluginsPath()), engine_(engine), openDialog_(std::move(openDialog)) {
  setObjectName("fVSTPluginsForm");
  setFixedSize(426, 500);

  auto* column = new QVBoxLayout(this);
  laFolders_ = new QLabel(this);
  column->addWidget(laFolders_);
  lbVSTFolders = new QListWidget(this);
  lbVSTFolders->setObjectName("lbVSTFolders");
  column->addWidget(lbVSTFolders, 2);
  auto* folderButtons = new QHBoxLayout();
  btnFolders = new QPushButton(this);
  btnFolders->setObjectName("btnFolders");
  btnScan = new QPushButton(this);
  btnScan->setObjectName("btnScan");
  btnDropFolder = new QPushButton(this);
  btnDropFolder->setObjectName("btnDropFolder");
  for (QPushButton* b : {btnFolders, btnScan, btnDropFolder}) folderButtons->addWidget(b);
  column->addLayout(folderButtons);
  column->addSpacing(6);
  laPlugins_ = new QLabel(this);
  column->addWidget(laPlugins_);
  lbVSTPlugins = new QListWidget(this);
  lbVSTPlugins->setObjectName("lbVSTPlugins");
  column->addWidget(lbVSTPlugins, 3);
  auto* pluginButtons = new QHBoxLayout();
  btnAddOne = new QPushButton(this);
  btnAddOne->setObjectName("btnAddOne");
  btnRemove = new QPushButton(this);
  btnRemove->setObjectName("btnRemove");
  pluginButtons->addWidget(btnAddOne);
  pluginButtons->addWidget(btnRemove);
  column->addLayout(pluginButtons);
  btnAddToBus = new QPushButton(this);
  btnAddToBus->setObjectName("btnAddToBus");
  btnAddToBus->setEnabled(false);
  column->addWidget(btnAddToBus);
  auto* bottom = new QHBoxLayout();
  Label1 = new QLabel("-", this);
  Label1->setObjectName("Label1");
  // File names are shown here, and plain text keeps angle brackets in them from being read as
  // markup.
  Label1->setTextFormat(Qt::PlainText);
  btnClose = new QPushButton(this);
  btnClose->setObjectName("btnClose");
  bottom->addWidget(Label1, 1);
  bottom->addWidget(btnClose);
  column->addLayout(bottom);

  connect(btnFolders, &QPushButton::clicked, this, &TfVSTPluginsForm::btnFoldersClick);
  connect(btnScan, &QPushButton::clicked, this, &TfVSTPluginsForm::btnScanClick);
  connect(btnDropFolder, &QPushButton::clicked, this, &TfVSTPluginsForm::btnDropFolderClick);
  connect(btnAddOne, &QPushButton::clicked, this, &TfVSTPluginsForm::btnAddOneClick);
  connect(btnRemove, &QPushButton::clicked, this, &TfVSTPluginsForm::btnRemoveClick);
  connect(btnAddToBus, &QPushButton::clicked, this, &TfVSTPluginsForm::btnAddToBusClick);
  connect(lbVSTPlugins, &QListWidget::itemDoubleClicked, this, &TfVSTPluginsForm::lbVSTPluginsDblClick);
  connect(btnClose, &QPushButton::clicked, this, &TfVSTPluginsForm::btnCloseClick);
  RetranslateUi();
}

TfVSTPluginsForm::~TfVSTPluginsForm() {
  // A scan still probing stops after its current file; its results have nowhere to go.
  cancel_->store(true);
  for (auto& scan : scans_) scan.waitForFinished();
}

void TfVSTPluginsForm::RetranslateUi() {
  //% "VST Plugins"
  setWindowTitle(qtTrId("TfVSTPluginsForm.Caption"));
  //% "VST plugin folders"
  laFolders_->setText(qtTrId("TfVSTPluginsForm.laFolders"));
  //% "VST effects found"
  laPlugins_->setText(qtTrId("TfVSTPluginsForm.laPlugins"));
  //% "Add VST folder"
  btnFolders->setText(qtTrId("TfVSTPluginsForm.btnFolders"));
  //% "Scan folder"
  btnScan->setText(qtTrId("TfVSTPluginsForm.btnScan"));
  //% "Remove folder"
  btnDropFolder->setText(qtTrId("TfVSTPluginsForm.btnDropFolder"));
  //% "Add single file"
  btnAddOne->setText(qtTrId("TfVSTPluginsForm.btnAddOne"));
  //% "Remove plugin"
  btnRemove->setText(qtTrId("TfVSTPluginsForm.btnRemove"));
  //% "Add to \"VST Effects\""
  btnAddToBus->setText(qtTrId("TfVSTPluginsForm.btnAddToBus"));
  //% "Close"
  btnClose->setText(qtTrId("TfVSTPluginsForm.btnClose"));
}

void TfVSTPluginsForm::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LanguageChange) RetranslateUi();
  QDialog::changeEvent(event);
}

// Discards what is shown and reads the stored lists. ListPlugin drops a file stored twice and
// leaves Changed alone; Changed is reset at the end, as lists just read need no write.
void TfVSTPluginsForm::FormCreate() {
  const TIniFile& ini = ProgramSettings();
  lbVSTFolders->clear();
  lbVSTPlugins->clear();
  effects.clear();
  for (const auto& folder : ReadList(ini, kVstFoldersSection)) lbVSTFolders->addItem(QString::fromStdString(folder));
  for (const auto& file : ReadList(ini, kVstEffectsSection)) ListPlugin(file);
  if (lbVSTPlugins->count() > 0) lbVSTPlugins->setCurrentRow(0);
  Changed = false;
  emit policyChanged();
}

// panel must not be null. Showeffects also makes btnAddOneClick accept effects and refuse
// instruments.
void TfVSTPluginsForm::PrepareForBus(TFrameEffects* panel) {
  btnAddToBus->setEnabled(!effects.empty());
  Showeffects = true;
  chanl = panel->Chnl();
  lbVSTPluginsChnl = panel;
}

TVstLoadPolicy TfVSTPluginsForm::LoadPolicy() const {
  TVstLoadPolicy policy;
  for (int i = 0; i < lbVSTFolders->count(); ++i) policy.Folders.push_back(lbVSTFolders->item(i)->text().toStdString());
  policy.ScannedPlugins = effects;
  return policy;
}

bool TfVSTPluginsForm::Scanning() const { return runningScans_ > 0; }

int TfVSTPluginsForm::ListedIndex(const std::string& path) const {
  for (size_t i = 0; i < effects.size(); ++i)
    if (SamePath(effects[i], path)) return static_cast<int>(i);
  return -1;
}

// Neither sets Changed nor emits policyChanged; that is left to the callers, since FormCreate also
// comes through here with entries that are already stored.
bool TfVSTPluginsForm::ListPlugin(const std::string& path) {
  if (ListedIndex(path) >= 0) return false;
  effects.push_back(path);
  lbVSTPlugins->addItem(QString::fromStdString(path));
  btnAddToBus->setEnabled(lbVSTPluginsChnl != nullptr);
  return true;
}

// True only for a folder that was not listed, which makes btnFoldersClick scan it at once; a
// listed one is just selected.
bool TfVSTPluginsForm::SelectOrAddFolder(const std::string& folder) {
  for (int i = 0; i < lbVSTFolders->count(); ++i) {
    if (SamePath(lbVSTFolders->item(i)->text().toStdString(), folder)) {
      lbVSTFolders->setCurrentRow(i);
      return false;
    }
  }
  lbVSTFolders->addItem(QString::fromStdString(folder));
  lbVSTFolders->setCurrentRow(lbVSTFolders->count() - 1);
  Changed = true;
  emit policyChanged();
  return true;
}

void TfVSTPluginsForm::btnFoldersClick() {
  const QListWidgetItem* selected = lbVSTFolders->currentItem();
  std::string folder = selected != nullptr ? selected->text().toStdString() : VSTPluginsPath;
  if (!SelectFolderDlg(folder, openDialog_) || folder.empty()) return;
  if (SelectOrAddFolder(folder)) btnScanClick();
}

void TfVSTPluginsForm::btnScanClick() {
  if (lbVSTFolders->count() == 0) {
    // With an empty list the user picks a folder first. btnFoldersClick calls back here once the
    // folder is listed and selected, so this branch is not taken twice.
    btnFoldersClick();
    return;
  }
  if (const QListWidgetItem* selected = lbVSTFolders->currentItem()) StartScan(selected->text().toStdString());
}

void TfVSTPluginsForm::StartScan(const std::string& folder) {
  // The pool thread reads no widget: it gets the listed files as they are now, and every change
  // comes back to the GUI thread, which checks for twins again.
  std::vector<std::string> listed = effects;
  QPointer<TfVSTPluginsForm> self(this);
  auto cancel = cancel_;
  ++runningScans_;
  // Finished scans are dropped so that the list does not keep growing; the running ones stay, as
  // the destructor must wait for them.
  std::erase_if(scans_, [](const QFuture<void>& f) { return f.isFinished(); });
  scans_.push_back(QtConcurrent::run([self, folder, listed = std::move(listed), cancel] {
    std::vector<fs::path> files;
    std::error_code ec;
    // Reads the folder itself, not its subfolders. A folder that cannot be read ends the loop at
    // once, and ScanDone still follows.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
      if (it->path().extension() == ".so") files.push_back(it->path());
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
      // Checked between files, so a probe under way is not cut short. No ScanDone is posted here,
      // as the dialog is going away.
      if (cancel->load()) return;
      const std::string path = file.string();
      if (std::any_of(listed.begin(), listed.end(), [&](const std::string& l) { return SamePath(l, path); })) continue;
      if (AllVSTPlugins.FindByFile(path) != nullptr) {
        Post(self, [path](TfVSTPluginsForm& d) { d.ScanFound(path); });
        continue;
      }
      Post(self, [name = file.filename().string()](TfVSTPluginsForm& d) { d.ScanProbing(name); });
      uint8_t entry = 0;
      bool isSynth = false;
      // Instruments, 32-bit libraries and files that are no plug-in are passed over without a
      // message.
      if (GetPluginDllType(path, entry, isSynth) == TDLLType::T64BIT && !isSynth)
        Post(self, [path](TfVSTPluginsForm& d) { d.ScanFound(path); });
    }
    Post(self, [](TfVSTPluginsForm& d) { d.ScanDone(); });
  }));
}

void TfVSTPluginsForm::ScanProbing(const std::string& name) {
  Label1->setText(QString::fromStdString(name));
  Changed = true;
}

// Another scan or btnAddOneClick may have listed the file since this scan took its copy; then
// nothing changes.
void TfVSTPluginsForm::ScanFound(const std::string& path) {
  if (!ListPlugin(path)) return;
  Changed = true;
  emit policyChanged();
}

// The text counts the whole list, not the finds of this scan: 12 effects before and 3 new ones
// show 15.
void TfVSTPluginsForm::ScanDone() {
  --runningScans_;
  //% "%d plugins listed"
  Label1->setText(QString(qtTrId("TfVSTPluginsForm.strListed")).replace("%d", QString::number(lbVSTPlugins->count())));
}

void TfVSTPluginsForm::btnDropFolderClick() {
  const int row = lbVSTFolders->currentRow();
  if (row < 0) return;
  // takeItem hands the item over to the caller, so it must be deleted here. Effects found in the
  // folder stay listed.
  delete lbVSTFolders->takeItem(row);
  Changed = true;
  emit policyChanged();
}

// Lists one file the user picks, probing it right here on the GUI thread. The tests go from the
// kind of library to effect or instrument, and the first that fails gives the reason shown.
void TfVSTPluginsForm::btnAddOneClick() {
  if (lbVSTFolders->count() > 0 && lbVSTFolders->currentRow() < 0) lbVSTFolders->setCurrentRow(0);
  TOpenDialogRequest request;
  request.Title = btnAddOne->text();
  if (const QListWidgetItem* folder = lbVSTFolders->currentItem()) request.Folder = folder->text();
  request.Filter = "Plugins (*.so);;All files (*)";
  const std::string path = openDialog_ ? openDialog_(request).toStdString() : std::string();
  if (path.empty()) return;

  uint8_t entry = 0;
  bool isSynth = false;
  const TDLLType type = GetPluginDllType(path, entry, isSynth);
  QString reason;
  if (type == TDLLType::T32BIT) {
    //% "32 bit version"
    reason = qtTrId("TfVSTPluginsForm.str32Bit");
  } else if (type != TDLLType::T64BIT) {
    //% "no VST plugin library"
    reason = qtTrId("TfVSTPluginsForm.strNoPlugin");
  } else if (isSynth && Showeffects) {
    //% "VST instrument, not effect"
    reason = qtTrId("TfVSTPluginsForm.strInstrument");
  } else if (!isSynth && !Showeffects) {
    //% "VST effect, not instrument"
    reason = qtTrId("TfVSTPluginsForm.strEffect");
  }
  if (!reason.isEmpty()) {
    //% "Not a suitable plugin: "
    ShowInfoBox((qtTrId("TfVSTPluginsForm.strNotSuitable") + reason).toStdString(), false);
    return;
  }
  ListPlugin(path);
  // ListPlugin refuses a file that is listed already; ListedIndex then finds its row, so the file
  // is selected either way.
  lbVSTPlugins->setCurrentRow(ListedIndex(path));
  Changed = true;
  SelectOrAddFolder(fs::path(path).parent_path().string());
  // Needed although SelectOrAddFolder emits too: it does so only for a new folder.
  emit policyChanged();
}

void TfVSTPluginsForm::btnRemoveClick() {
  const int row = lbVSTPlugins->currentRow();
  if (row < 0) return;
  delete lbVSTPlugins->takeItem(row);
  // The same index must go from both, or btnAddToBusClick would open a different file than the
  // selected row shows. row was read before takeItem could move the selection.
  effects.erase(effects.begin() + row);
  Changed = true;
  emit policyChanged();
}

void TfVSTPluginsForm::btnAddToBusClick() {
  const int row = lbVSTPlugins->currentRow();
  if (row < 0 || lbVSTPluginsChnl == nullptr) return;
  // Every addition is an instance of its own, also of a file that is loaded already.
  std::unique_ptr<TVSTPlugin> plugin = OpenVstPlugin64(effects[static_cast<size_t>(row)]);
  if (!plugin) {
    //% "Could not open effect"
    ShowInfoBox(qtTrId("TfVSTPluginsForm.strCouldNotOpen").toStdString(), true);
    return;
  }
  // The plug-in's ownership is handed to the engine; the panel gets what AddVSTPlugin returns.
  lbVSTPluginsChnl->AddVstPlugin(engine_.AddVSTPlugin(std::move(plugin)));
}

// The dialog closes even when the effect could not be opened.
void TfVSTPluginsForm::lbVSTPluginsDblClick() {
  btnAddToBusClick();
  close();
}

void TfVSTPluginsForm::btnCloseClick() { accept(); }

// accept, reject and the window's close button all end in done, so this one place saves the lists
// however the user closes the dialog.
void TfVSTPluginsForm::done(int result) {
  WriteLists();
  QDialog::done(result);
}

void TfVSTPluginsForm::WriteLists() {
  if (!Changed) return;
  TIniFile& ini = ProgramSettings();
  WriteList(ini, kVstFoldersSection, lbVSTFolders);
  WriteList(ini, kVstEffectsSection, lbVSTPlugins);
  // A failed write leaves the lists as shown; they are written again at the next close.
  if (SaveProgramSettings())
    Changed = false;
  else
    DebugOut("The VST plug-in lists could not be saved");
}

}  // namespace sv
