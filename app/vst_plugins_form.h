#pragma once
// TfVSTPluginsForm: the user's VST plug-in folders and the suitable plug-in files found in them
// (sections "VSTEffectsFolders" and "VSTEffects" of the settings). It scans a folder on the
// thread pool without blocking, and adds a chosen plug-in to the bus of the effects panel that
// opened it. One dialog for the whole run; its lists are also where documents may load plug-ins
// from (the arrangement settings' load policy follows every change).
#include <QDialog>
#include <QFuture>
#include <QPointer>
#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "program/main_window_env.h"
#include "synth/arrangement_engine_settings.h"

class QLabel;
class QListWidget;
class QPushButton;

namespace sv {

class TEngine;

class TFrameEffects;

constexpr const char* kVstFoldersSection = "VSTEffectsFolders";
constexpr const char* kVstEffectsSection = "VSTEffects";

class TfVSTPluginsForm : public QDialog {
  Q_OBJECT

 public:
  // openDialog: the file dialog of "Add single file"; the engine (which owns the plug-ins opened)
  // outlives the dialog.
  TfVSTPluginsForm(TEngine& engine, TOpenDialog openDialog, QWidget* parent = nullptr);
  ~TfVSTPluginsForm() override;

  // The lists from the settings; the first plug-in selected.
  void FormCreate();
  // Before the panel shows the dialog: plug-ins go to its bus.
  void PrepareForBus(TFrameEffects* panel);
  // The folders and files that documents may load plug-ins from.
  TVstLoadPolicy LoadPolicy() const;
  bool Scanning() const;
  // When Changed: the two sections written again and saved (a failed write is retried later).
  void WriteLists();

  void btnFoldersClick();
  void btnScanClick();
  void btnDropFolderClick();
  void btnAddOneClick();
  void btnRemoveClick();
  void btnAddToBusClick();
  void lbVSTPluginsDblClick();
  void btnCloseClick();

  bool Changed = false;
  std::vector<std::string> effects;  // the listed plug-in files, in the list's order
  std::string VSTPluginsPath;        // the system's plug-in folder

 signals:
  // The folders or the plug-in list changed.
  void policyChanged();

 public slots:
  void done(int result) override;

 protected:
  void changeEvent(QEvent* event) override;

 private:
  bool Showeffects = true;
  int chanl = -1;
  QPointer<TFrameEffects> lbVSTPluginsChnl;  // the calling panel
  QListWidget* lbVSTFolders;
  QPushButton* btnFolders;
  QPushButton* btnScan;
  QPushButton* btnDropFolder;
  QListWidget* lbVSTPlugins;
  QPushButton* btnAddOne;
  QPushButton* btnRemove;
  QPushButton* btnAddToBus;
  QPushButton* btnClose;
  QLabel* Label1;

  void RetranslateUi();
  void StartScan(const std::string& folder);
  // GUI thread: a plug-in file of the scan (listed again only when it is not listed yet).
  void ScanFound(const std::string& path);
  void ScanProbing(const std::string& name);
  void ScanDone();
  bool ListPlugin(const std::string& path);
  // Selects the listed folder of that path, or lists it; true when it is new.
  bool SelectOrAddFolder(const std::string& folder);
  int ListedIndex(const std::string& path) const;

  TEngine& engine_;
  TOpenDialog openDialog_;
  QLabel* laFolders_;
  QLabel* laPlugins_;
  std::vector<QFuture<void>> scans_;
  std::shared_ptr<std::atomic<bool>> cancel_ = std::make_shared<std::atomic<bool>>(false);
  int runningScans_ = 0;
};

}  // namespace sv
