#pragma once
// TMP3TagsForm: the read-only view of the loaded MP3 file's ID3v2 tag (version, title, artist,
// album, encoder, whether it carries synchronised lyrics), shown modally from the main window.
#include <QDialog>

class QLineEdit;

namespace sv {

struct TMP3TagView;

class TMP3TagsForm : public QDialog {
  Q_OBJECT

 public:
  explicit TMP3TagsForm(QWidget* parent = nullptr);
  // The texts of the tag as MakeTagView gives them.
  void ShowTag(const TMP3TagView& view);

 protected:
  void changeEvent(QEvent* event) override;

 private:
  QLineEdit* edVersion;
  QLineEdit* edTitle;
  QLineEdit* edArtist;
  QLineEdit* edAlbum;
  QLineEdit* edEncoder;
  QLineEdit* edLyrics;

  void RetranslateUi();
};

}  // namespace sv
