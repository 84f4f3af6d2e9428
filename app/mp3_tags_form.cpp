/*
 * A dialog that shows an MP3's tag in read-only fields. The constructor builds the rows and gives
 * labels and button object names, by which RetranslateUi finds them to set their texts, at the
 * start and after each language change. ShowTag fills the fields and can be called again for
 * another tag.
 */
#include "app/mp3_tags_form.h"

#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "song/id3v2.h"

namespace sv {

TMP3TagsForm::TMP3TagsForm(QWidget* parent) : QDialog(parent) {
  setObjectName("MP3TagsForm");
  auto* column = new QVBoxLayout(this);
  auto* fields = new QFormLayout();
  fields->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
  // The table holds the addresses of the member pointers, so the loop can create each field and
  // store it in its member.
  const std::pair<QLineEdit**, const char*> edits[] = {{&edVersion, "edVersion"}, {&edTitle, "edTitle"},
                                                       {&edArtist, "edArtist"},   {&edAlbum, "edAlbum"},
                                                       {&edEncoder, "edEncoder"}, {&edLyrics, "edLyrics"}};
  for (auto [edit, name] : edits) {
    *edit = new QLineEdit(this);
    (*edit)->setObjectName(name);
    (*edit)->setReadOnly(true);
    (*edit)->setMinimumWidth(320);
    auto* label = new QLabel(this);
    // Swaps the first two letters: edTitle gives laTitle. RetranslateUi looks the label up by this
    // name and uses the result unchecked, so a new or renamed field needs a matching line there.
    label->setObjectName(QString(name).replace(0, 2, "la"));
    label->setBuddy(*edit);
    fields->addRow(label, *edit);
  }
  column->addLayout(fields);
  auto* buttons = new QHBoxLayout();
  buttons->addStretch();
  auto* close = new QPushButton(this);
  close->setObjectName("btnClose");
  close->setDefault(true);
  connect(close, &QPushButton::clicked, this, &QDialog::accept);
  buttons->addWidget(close);
  column->addLayout(buttons);
  // Comes last, since the labels and the button must exist before they are looked up.
  RetranslateUi();
}

void TMP3TagsForm::ShowTag(const TMP3TagView& view) {
  const std::pair<QLineEdit*, const std::string&> texts[] = {{edVersion, view.edVersion}, {edTitle, view.edTitle},
                                                             {edArtist, view.edArtist},   {edAlbum, view.edAlbum},
                                                             {edEncoder, view.edEncoder}, {edLyrics, view.edLyrics}};
  for (auto [edit, text] : texts) {
    edit->setText(QString::fromStdString(text));
    // Setting a text leaves the cursor at its end, which would scroll a long title or lyric to its
    // tail; position 0 shows the beginning.
    edit->setCursorPosition(0);
  }
}

void TMP3TagsForm::RetranslateUi() {
  //% "MP3 Tags"
  setWindowTitle(qtTrId("TMP3TagsForm.Caption"));
  //% "ID3 version:"
  findChild<QLabel*>("laVersion")->setText(qtTrId("TMP3TagsForm.laVersion"));
  //% "Title:"
  findChild<QLabel*>("laTitle")->setText(qtTrId("TMP3TagsForm.laTitle"));
  //% "Artist:"
  findChild<QLabel*>("laArtist")->setText(qtTrId("TMP3TagsForm.laArtist"));
  //% "Album:"
  findChild<QLabel*>("laAlbum")->setText(qtTrId("TMP3TagsForm.laAlbum"));
  //% "Encoder:"
  findChild<QLabel*>("laEncoder")->setText(qtTrId("TMP3TagsForm.laEncoder"));
  //% "Synchronised lyrics:"
  findChild<QLabel*>("laLyrics")->setText(qtTrId("TMP3TagsForm.laLyrics"));
  //% "Close"
  findChild<QPushButton*>("btnClose")->setText(qtTrId("TMP3TagsForm.btnClose"));
}

// Qt sends LanguageChange when a translator is installed or removed. Only captions are set anew,
// so the tag on show stays.
void TMP3TagsForm::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LanguageChange) RetranslateUi();
  QDialog::changeEvent(event);
}

}  // namespace sv
