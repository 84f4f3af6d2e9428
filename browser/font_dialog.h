#pragma once
// TMyFontDialog: the font chooser of both karaoke windows (modal, reused). Select fills it; the
// choice is read from the sample afterwards: its text is the family, its font the size and style.
#include <QDialog>
#include <QStringList>
#include <vector>

#include "browser/karaoke_layout.h"

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;
class QTimer;

namespace sv {

// The font families as listed: a name equal (ignoring case) to the one added before it and "@"
// names left out, sorted.
QStringList FontFamilyList(const QStringList& families);
// The size list around a size: the standard sizes and the rounded size, sorted; index is the
// rounded size's position.
std::vector<int> FontSizeList(float size, int& index);

class TMyFontDialog : public QDialog {
  Q_OBJECT

 public:
  // The families of the system's font database unless given.
  explicit TMyFontDialog(QWidget* parent = nullptr, const QStringList& families = {});

  void Select(const TKaraokeFont& font, bool autoFontSize);
  // The chosen font and automatic-size flag (after OK).
  TKaraokeFont ChosenFont() const;
  bool AutoFontSize() const;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  int FillSizeList(float size);
  void FontListChange();
  void ListBoxSizeChange();
  void SetSampleStyle(bool bold, bool italic);

  QListWidget* FontList;
  QListWidget* ListBoxSize;
  QPushButton* BtnB;
  QPushButton* BtnI;
  QLabel* Labelsample;
  QCheckBox* cbAutoFontSize;
  QPushButton* BtnOK;
  QPushButton* BtnCancel;
  QTimer* Timer1;
};

}  // namespace sv
