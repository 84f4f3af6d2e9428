#pragma once
// TfAbout: the about box (name, version, the version check, the version history, the logos of the
// maker and the SoundFont partner); it also opens the introduction of the user's language.
#include <QDialog>

#include "app/help_files.h"
#include "program/web_links.h"

class QLabel;
class QPushButton;

namespace sv {

class IVersionCheck;

class TfAbout : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kWidth = 226, kHeight = 486;

  TfAbout(IVersionCheck& version, TUrlOpener opener, QWidget* parent = nullptr);

  // Opens the introduction of the current language (the main window's "?").
  void GetHelpFile();
  // Where the documents are looked up (the data folder, the program folder, the site).
  THelpFolders HelpFolders() const;

  void btnVersionClick();
  void btnSVLNewsClick();
  void Image1Click();      // the maker's logo
  void imPartnerClick();   // the partner's logo

 protected:
  void showEvent(QShowEvent* event) override;
  void changeEvent(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QLabel* laName1;
  QLabel* laName2;
  QLabel* Image1;
  QLabel* imPartner;
  QLabel* txtVersion;
  QPushButton* btnVersion;
  QPushButton* btnSVLNews;
  QPushButton* btnCLose;

  void RetranslateUi();

  IVersionCheck& version_;
  TUrlOpener opener_;
};

}  // namespace sv
