/*
 * Lets the user pick a font from a family list, a size list and two style buttons, with the sample
 * label carrying the state. Select loads a font into the sample, then points the lists and buttons
 * at it while the list signals are blocked. User actions go the other way: a handler copies the
 * sample's QFont, changes its own part and sets it back. ChosenFont reads the sample, so a caller
 * runs Select before showing the dialog and ChosenFont after it closes. Showing the dialog also
 * starts a short timer that centres the selected rows.
 */
#include "browser/font_dialog.h"

#include <QCheckBox>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "browser/karaoke_view.h"
#include "common/rounding.h"

namespace sv {

// Repeats are compared with the last name kept, before sorting. In "Arial", "@Arial", "arial" the
// third is dropped, because the "@" name did not enter the list; "Arial", "Calibri", "arial" keeps
// all three.
QStringList FontFamilyList(const QStringList& families) {
  QStringList list;
  for (const QString& name : families) {
    if (name.startsWith('@')) continue;
    if (!list.isEmpty() && list.back().compare(name, Qt::CaseInsensitive) == 0) continue;
    list.append(name);
  }
  list.sort(Qt::CaseInsensitive);
  return list;
}

std::vector<int> FontSizeList(float size, int& index) {
  std::vector<int> sizes = {8, 9, 10, 11, 12};
  for (int s = 14; s <= 28; s += 2) sizes.push_back(s);
  for (int s : {36, 48, 56, 62, 72, 90, 120, 150, 240}) sizes.push_back(s);
  const int rounded = RoundHalfEven(size);
  // A size outside the table gets a row of its own: 13 goes in after 12. The position is looked up
  // after the sort, so index is 5 here and the search cannot fail.
  if (std::find(sizes.begin(), sizes.end(), rounded) == sizes.end()) sizes.push_back(rounded);
  std::sort(sizes.begin(), sizes.end());
  index = static_cast<int>(std::find(sizes.begin(), sizes.end(), rounded) - sizes.begin());
  return sizes;
}

TMyFontDialog::TMyFontDialog(QWidget* parent, const QStringList& families) : QDialog(parent) {
  setObjectName("MyFontDialog");
  //% "Font"
  setWindowTitle(qtTrId("TMyFontDialog.Caption"));
  setModal(true);

  FontList = new QListWidget(this);
  FontList->setObjectName("FontList");
  FontList->addItems(FontFamilyList(families.isEmpty() ? QFontDatabase::families() : families));
  ListBoxSize = new QListWidget(this);
  ListBoxSize->setObjectName("ListBoxSize");
  ListBoxSize->setFixedWidth(70);
  //% "Bold"
  BtnB = new QPushButton(qtTrId("TMyFontDialog.BtnB"), this);
  BtnB->setObjectName("BtnB");
  //% "Italic"
  BtnI = new QPushButton(qtTrId("TMyFontDialog.BtnI"), this);
  BtnI->setObjectName("BtnI");
  for (QPushButton* b : {BtnB, BtnI}) b->setCheckable(true);
  //% "Automatic font size"
  cbAutoFontSize = new QCheckBox(qtTrId("TMyFontDialog.cbAutoFontSize"), this);
  cbAutoFontSize->setObjectName("cbAutoFontSize");
  //% "AaBbYyZz Sample"
  Labelsample = new QLabel(qtTrId("TMyFontDialog.Labelsample"), this);
  Labelsample->setObjectName("Labelsample");
  // The text doubles as the family name that ChosenFont returns, so it is shown literally and not
  // as markup.
  Labelsample->setTextFormat(Qt::PlainText);
  Labelsample->setAlignment(Qt::AlignCenter);
  // Large sizes are cut off rather than growing the dialog.
  Labelsample->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  Labelsample->setFixedHeight(90);
  Labelsample->setFrameShape(QFrame::StyledPanel);
  QFont sample = Labelsample->font();
  // Set in points because ChosenFont reads pointSizeF, which gives -1 for a font sized in pixels.
  sample.setPointSizeF(10);
  Labelsample->setFont(sample);
  //% "Ok"
  BtnOK = new QPushButton(qtTrId("TMyFontDialog.BtnOK"), this);
  BtnOK->setObjectName("BtnOK");
  BtnOK->setDefault(true);
  //% "Cancel"
  BtnCancel = new QPushButton(qtTrId("TMyFontDialog.BtnCancel"), this);
  BtnCancel->setObjectName("BtnCancel");
  Timer1 = new QTimer(this);
  Timer1->setObjectName("Timer1");
  Timer1->setSingleShot(true);
  Timer1->setInterval(50);

  auto* column = new QVBoxLayout(this);
  auto* lists = new QHBoxLayout();
  lists->addWidget(FontList, 1);
  lists->addWidget(ListBoxSize);
  column->addLayout(lists, 1);
  auto* style = new QHBoxLayout();
  style->addWidget(BtnB);
  style->addWidget(BtnI);
  style->addSpacing(12);
  style->addWidget(cbAutoFontSize);
  style->addStretch();
  column->addLayout(style);
  column->addWidget(Labelsample);
  auto* buttons = new QHBoxLayout();
  buttons->addStretch();
  buttons->addWidget(BtnOK);
  buttons->addWidget(BtnCancel);
  column->addLayout(buttons);
  resize(440, 420);

  connect(FontList, &QListWidget::currentRowChanged, this, [this] { FontListChange(); });
  connect(ListBoxSize, &QListWidget::currentRowChanged, this, [this] { ListBoxSizeChange(); });
  // The new state is the opposite of the sample's, not the button's checked state; Select sets
  // both from the same font. setChecked does not send clicked, so Select does not run these two
  // handlers.
  connect(BtnB, &QPushButton::clicked, this, [this] { SetSampleStyle(!Labelsample->font().bold(), Labelsample->font().italic()); });
  connect(BtnI, &QPushButton::clicked, this, [this] { SetSampleStyle(Labelsample->font().bold(), !Labelsample->font().italic()); });
  // 1 is the value of QDialog::Accepted.
  connect(BtnOK, &QPushButton::clicked, this, [this] { done(1); });
  connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(Timer1, &QTimer::timeout, this, [this] {
    Timer1->stop();
    for (QListWidget* l : {FontList, ListBoxSize})
      if (QListWidgetItem* item = l->currentItem()) l->scrollToItem(item, QAbstractItemView::PositionAtCenter);
  });
}

void TMyFontDialog::Select(const TKaraokeFont& font, bool autoFontSize) {
  Labelsample->setText(QString::fromStdString(font.Name));
  Labelsample->setFont(KaraokeQFont(font));
  {
    // Without the block, selecting the row could run FontListChange, which puts the row's spelling
    // over the given name: the match ignores case, so "arial" finds "Arial".
    const QSignalBlocker block(FontList);
    const auto found = FontList->findItems(QString::fromStdString(font.Name), Qt::MatchFixedString);
    // With no match the current row is cleared; otherwise the reused dialog would still mark the
    // family of its last use.
    FontList->setCurrentItem(found.isEmpty() ? nullptr : found.front());
    if (!found.isEmpty()) FontList->scrollToItem(found.front());
  }
  FillSizeList(font.Size);
  BtnB->setChecked(font.Bold);
  BtnI->setChecked(font.Italic);
  cbAutoFontSize->setChecked(autoFontSize);
}

int TMyFontDialog::FillSizeList(float size) {
  int index = 0;
  const std::vector<int> sizes = FontSizeList(size, index);
  // Blocked so that filling does not run ListBoxSizeChange. A size of 12.4 selects row 12, but the
  // sample's font is left alone until the user picks a row.
  const QSignalBlocker block(ListBoxSize);
  ListBoxSize->clear();
  for (int s : sizes) ListBoxSize->addItem(QString::number(s));
  ListBoxSize->setCurrentRow(index);
  return index;
}

// The sample keeps the user's changes after Cancel too, so check the dialog's result before using
// this.
TKaraokeFont TMyFontDialog::ChosenFont() const {
  TKaraokeFont f;
  // Taken from the text and not from the font's family, so a name that has no row in the list
  // comes back as Select got it.
  f.Name = Labelsample->text().toStdString();
  f.Size = static_cast<float>(Labelsample->font().pointSizeF());
  f.Bold = Labelsample->font().bold();
  f.Italic = Labelsample->font().italic();
  return f;
}

bool TMyFontDialog::AutoFontSize() const { return cbAutoFontSize->isChecked(); }

void TMyFontDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Centring a row depends on the list's laid-out height, so it is left to the timer, 50 ms after
  // the dialog is shown.
  Timer1->start();
}

void TMyFontDialog::FontListChange() {
  QListWidgetItem* item = FontList->currentItem();
  // Acts only while the list has the focus, so a row that becomes current in another way leaves
  // the sample alone.
  if (!FontList->hasFocus() || item == nullptr) return;
  Labelsample->setText(item->text());
  QFont f = Labelsample->font();
  f.setFamily(item->text());
  Labelsample->setFont(f);
}

void TMyFontDialog::ListBoxSizeChange() {
  QListWidgetItem* item = ListBoxSize->currentItem();
  if (item == nullptr) return;
  // Starting from the sample's own font keeps the family, bold and italic as they are.
  QFont f = Labelsample->font();
  f.setPointSizeF(item->text().toDouble());
  Labelsample->setFont(f);
}

void TMyFontDialog::SetSampleStyle(bool bold, bool italic) {
  QFont f = Labelsample->font();
  f.setBold(bold);
  f.setItalic(italic);
  Labelsample->setFont(f);
}

}  // namespace sv
